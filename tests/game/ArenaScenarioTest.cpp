/*
 * Plays whole scenes in the running arena. One long match is checked frame by frame against rules
 * about the population, with breaches counted and compared once at the end. The other tests stage
 * one behaviour each: they empty the arena, place snakes with a chosen style, score and heading,
 * run a few seconds and measure where the snakes went. Chance is kept out of the staged scenes by
 * brains that do not miss and by snakes that cannot turn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "Gameplay/ArenaBounds.h"
#include "Gameplay/AI/BehaviourPool.h"
#include "Gameplay/AI/BotBrain.h"
#include "Gameplay/AI/BotProfile.h"
#include "Gameplay/Pellet.h"
#include "LivingArenaFixture.h"
#include "SnakePlacement.h"
#include "engine/core/Mathf.h"

namespace {

using Core::MatchDirector;
using Engine::Mathf;
using Engine::Time;
using Engine::Vector2;
using Gameplay::SnakeActor;
using Gameplay::AI::BotBrain;
using Gameplay::AI::BotProfile;
using Gameplay::AI::BotSkill;
using Gameplay::AI::BotStyle;

// Ten simulated minutes take about a minute under AddressSanitizer, so sanitized builds run four.
#if defined(__SANITIZE_ADDRESS__)
constexpr float LongRunSeconds = 4 * 60;
#else
constexpr float LongRunSeconds = 10 * 60;
#endif

// Gives degrees from -180 to 180, with 0 to the right and 90 up. Compare the result through
// `DeltaAngle`, since 180 and -180 are the same direction.
float HeadingFrom(Vector2 from, Vector2 to) { return std::atan2(to.y - from.y, to.x - from.x) * Mathf::Rad2Deg; }

class ArenaScenarioTest : public LivingArenaFixture {
 protected:
  // A bot of the population with a brain of the given kind, placed and heading as asked.
  SnakeActor* Bot(Vector2 at, float heading, int score, BotStyle style, BotSkill skill = BotSkill::Average) {
    // The joining bot comes with a brain of its own, which is replaced by one of the wanted kind.
    // Its size is worked out after the score is set, and it is placed last, when heading and size
    // are final.
    SnakeActor* bot = director->SpawnJoiningBot();
    BotProfile profile = BotProfile::Create(skill);
    profile.Style = style;
    profile.MissChance = 0.0f;
    bot->Brain = std::make_unique<BotBrain>(*bot, profile);
    bot->Heading = bot->TargetHeading = heading;
    bot->Score = score;
    bot->RecalculateSize();
    Place(bot, at);
    return bot;
  }

  // A brainless snake that never turns.
  SnakeActor* Straight(Vector2 at, float heading, int score) {
    SnakeActor* snake = AddBot(at, heading, score);
    // With no turn rate the heading stays as given whatever target is set, so the snake's path is
    // known beforehand.
    snake->TurnRateScale = 0.0f;
    return snake;
  }

  bool Alive(const SnakeActor* snake) const {
    // The pointer is looked up in the arena's list before it is followed. A snake already removed
    // is thus reported as not alive without being read, and the order of the two tests must stay.
    return std::find(director->Arena.Snakes.begin(), director->Arena.Snakes.end(), snake) != director->Arena.Snakes.end() && !snake->IsDead;
  }

  int Remains() const { return arena.PelletField->CountPellets(Gameplay::Pellet::PelletKind::Remains); }
};

// The living arena for several minutes, watched from the middle of the arena during an online
// match: every frame the population is checked against the rules that must always hold.
TEST_F(ArenaScenarioTest, ALongMatchKeepsThePopulationWholeAndEveryDeathAccountedFor) {
  Populate(74);
  StartMatch(true);
  SetPlayerAside();
  LookAt({50, 50});
  Frames(1);
  Departures.clear();

  // The ramp may take up to 40 s, and replacements for the last deaths within it are allowed 5.25
  // s more. Shortfalls before that are expected and not counted.
  const float rampOver = Time::GameTime() + 40.0f + 5.25f;
  std::set<int> seen;
  std::set<int> gone;
  int outsideFrames = 0;
  int duplicateFrames = 0;
  int returnedFrames = 0;
  int shortFrames = 0;
  int unseenFoodFrames = 0;
  int seenDeathFrames = 0;
  int seenFoodFrames = 0;
  std::size_t departuresBefore = 0;
  int remainsBefore = Remains();
  WatchedSeconds(LongRunSeconds, [&] {
    std::set<int> now;
    int boosting = 0;
    for (const SnakeActor* snake : director->Arena.Snakes) {
      if (!now.insert(snake->Id).second) ++duplicateFrames;
      // This frame's departures join `gone` only after this loop, so a snake is not taken for a
      // returned one in the very frame it leaves.
      if (gone.contains(snake->Id)) ++returnedFrames;
      if (!snake->IsDead && !Gameplay::ArenaBounds::Contains(snake->HeadPosition, 0.0f)) ++outsideFrames;
      boosting += snake->IsBoosting ? 1 : 0;
    }
    int unseenDeaths = 0;
    int seenDeaths = 0;
    for (std::size_t i = departuresBefore; i < Departures.size(); ++i) {
      const Departure& d = Departures[i];
      gone.insert(d.Id);
      if (d.Died) (d.NearView ? seenDeaths : unseenDeaths) += 1;
    }
    departuresBefore = Departures.size();
    seen.insert(now.begin(), now.end());

    // Boosting snakes drop at most one pellet a frame at their tails; a dead body drops dozens.
    const bool bodyDropped = Remains() - remainsBefore > boosting + 5;
    // Only frames in which all deaths were out of view can show food dropped by mistake. When a
    // seen death falls in the same frame, the new pellets cannot be told apart.
    if (unseenDeaths > 0 && seenDeaths == 0 && bodyDropped) ++unseenFoodFrames;
    if (seenDeaths > 0) {
      ++seenDeathFrames;
      seenFoodFrames += bodyDropped ? 1 : 0;
    }
    remainsBefore = Remains();

    // Missing bots are accepted as long as recent departures account for them: 4 below the target
    // passes with 4 recently gone and fails with 3.
    if (Time::GameTime() > rampOver && director->TargetBotCount() - director->BotCount() > RecentlyGone(5.25f, 18.25f))
      ++shortFrames;
  });

  int deaths = 0;
  int leaves = 0;
  std::set<int> departed;
  for (const Departure& d : Departures) {
    EXPECT_TRUE(departed.insert(d.Id).second) << "snake " << d.Id << " was removed twice";
    if (!d.Died) {
      ++leaves;
      continue;
    }
    ++deaths;
    // A death needs a cause, either a killer or a head outside the arena.
    EXPECT_TRUE(d.Killed || d.OutsideArena) << "snake " << d.Id << " died of nothing";
  }
  EXPECT_EQ(outsideFrames, 0);
  EXPECT_EQ(duplicateFrames, 0);
  EXPECT_EQ(returnedFrames, 0);
  EXPECT_EQ(shortFrames, 0);
  EXPECT_EQ(unseenFoodFrames, 0);
  EXPECT_GT(seenDeathFrames, 0);
  // One in ten may lack a visible drop, because the pellet count is a net one and pellets eaten in
  // the same frame can hide part of a body.
  EXPECT_GE(seenFoodFrames, seenDeathFrames * 9 / 10);
  EXPECT_GT(deaths, 100);
  EXPECT_GT(leaves, 2);
  EXPECT_LE(director->BotCount(), director->TargetBotCount());
}

TEST_F(ArenaScenarioTest, APursuingBotClosesInOnThePlayer) {
  Populate(0);
  Core::GameFlowController::SetState(Core::GameState::Playing);
  director->SpawnPlayer("Player");
  SnakeActor* player = director->Arena.Player;
  player->Heading = player->TargetHeading = 0;
  Place(player, {30, 50});
  // Ahead of the player and off to its side, heading away: left alone it would never come near.
  SnakeActor* hunter = Bot({42, 42}, 270, 500, BotStyle::Hunter);
  // The pursuit is set by hand, so the test does not depend on the brain choosing it.
  hunter->SetBehaviour(&hunter->Behaviours().NewPursuit());

  // The two start about 14.4 apart, 12 across and 8 down, so coming within 2 needs real pursuit.
  // The closest distance is kept because the bot may overshoot and move off again.
  const float start = Vector2::Distance(hunter->HeadPosition, player->HeadPosition);
  float closest = start;
  for (int frame = 0; frame < 300 && Alive(hunter) && director->Arena.Player; ++frame) {
    Frames(1);
    closest = std::min(closest, Vector2::Distance(hunter->HeadPosition, player->HeadPosition));
  }
  EXPECT_LT(closest, 2.0f);
}

struct CowardCase {
  int bigScore;
  bool flees;
};

class CowardTest : public ArenaScenarioTest, public ::testing::WithParamInterface<CowardCase> {};

// The coward drifts down the arena; a bigger snake passes it 2.5 units to its right going up.
TEST_P(CowardTest, ACowardTurnsAwayFromASnakeMoreThanTwiceItsSize) {
  const CowardCase c = GetParam();
  Populate(0);
  LookAt({50, 50});
  SnakeActor* coward = Bot({50, 60}, 270, 100, BotStyle::Coward);
  coward->SetBehaviour(&coward->Behaviours().NewDrift());
  SnakeActor* big = Straight({52.5f, 60}, 90, c.bigScore);
  big->Score = c.bigScore;

  // Taken before either snake moves. The big one is straight to the right, so away is 180 degrees,
  // a quarter turn from the coward's 270. The two outcomes are far enough apart for the tolerances
  // of 30 and 10 degrees not to overlap.
  const float away = HeadingFrom(big->HeadPosition, coward->HeadPosition);
  // Long enough for the reaction delay, short of the next look around.
  Seconds(0.25f);

  ASSERT_TRUE(Alive(coward));
  if (c.flees) {
    EXPECT_LT(std::fabs(Mathf::DeltaAngle(coward->TargetHeading, away)), 30.0f);
  } else {
    EXPECT_LT(std::fabs(Mathf::DeltaAngle(coward->TargetHeading, 270.0f)), 10.0f);
  }
}

// The two scores stand on either side of the limit for a coward of 100: at 300 it flees and at 299
// it keeps its course.
INSTANTIATE_TEST_SUITE_P(Sizes, CowardTest, ::testing::Values(CowardCase{300, true}, CowardCase{299, false}));

TEST_F(ArenaScenarioTest, AHarvesterEatsItsWayAlongTheRemainsOfADeadSnake) {
  Populate(0);
  LookAt({50, 50});
  SnakeActor* dead = Straight({40, 50}, 0, 400);
  // The snake needs time to draw its body out behind it in a straight line, so that its remains
  // form a long trail with two distinct ends.
  Seconds(3.0f);
  const Vector2 tail = dead->BodyPath[static_cast<std::size_t>(dead->BodyPathCount - 1)];
  // Three across and four down puts the farmer 5 units from the tail, far nearer to that end than
  // to the head.
  SnakeActor* farmer = Bot(tail + Vector2{-3.0f, -4.0f}, 90, 100, BotStyle::Farmer);
  Frames(1);
  dead->IsDead = true;
  Frames(1);

  ASSERT_EQ(director->PelletTrails().size(), 1u);
  const MatchDirector::PelletTrail& trail = *director->PelletTrails()[0];
  ASSERT_NE(farmer->ActiveBehaviour, nullptr);
  EXPECT_TRUE(farmer->ActiveBehaviour->IsHarvesting);
  const int lastAtStart = trail.lastIndex;

  float farthest = 0.0f;
  for (int frame = 0; frame < 240 && farmer->ActiveBehaviour->IsHarvesting; ++frame) {
    Frames(1);
    // The distance is measured only after more than three points have gone from the tail end, so
    // the way to the trail does not count as straying from it.
    if (trail.lastIndex < lastAtStart - 3) {
      const Vector2 point = trail.points[static_cast<std::size_t>(trail.lastIndex)];
      farthest = std::max(farthest, Vector2::Distance(farmer->HeadPosition, point));
    }
  }
  // It started from the tail end, the nearer one, and worked inwards along the body.
  EXPECT_LT(trail.lastIndex, lastAtStart - 10);
  // The head end is still untouched, which shows that the bot worked from one end and did not pick
  // pellets from both.
  EXPECT_EQ(trail.firstIndex, 0);
  EXPECT_LT(farthest, 1.5f);
}

TEST_F(ArenaScenarioTest, ABotHeadingIntoABodySwervesAndLives) {
  Populate(0);
  LookAt({50, 50});
  SnakeActor* wall = Straight({30, 50}, 0, 1500);
  Seconds(4.0f);
  // The tail must still be left of 40, so that the body lies across the bot's way at x = 44.
  // Otherwise the bot could live by passing behind it.
  ASSERT_LT(wall->BodyPath[static_cast<std::size_t>(wall->BodyPathCount - 1)].x, 40.0f);
  SnakeActor* bot = Bot({44, 46}, 90, 100, BotStyle::Farmer);
  bot->SetBehaviour(&bot->Behaviours().NewDrift());

  float turned = 0.0f;
  for (int frame = 0; frame < 90; ++frame) {
    Frames(1);
    if (!Alive(bot)) break;
    // The greatest turn is kept, since the bot may swing back to its old heading once it is clear
    // of the body.
    turned = std::max(turned, std::fabs(Mathf::DeltaAngle(90.0f, bot->Heading)));
  }
  EXPECT_TRUE(Alive(bot));
  EXPECT_GT(turned, 45.0f);
  EXPECT_LT(bot->HeadPosition.y, 50.0f);
}

struct HumaniserCase {
  const char* name;
  bool humaniser;
};

class HumaniserTest : public ArenaScenarioTest, public ::testing::WithParamInterface<HumaniserCase> {};

TEST_P(HumaniserTest, WithoutTheHumaniserBotsSteerByTheirPlanAndBoostWithoutRests) {
  const HumaniserCase c = GetParam();
  if (!c.humaniser) Remote->Set(Gameplay::ArenaTuning::KeyHumanizer, "false");
  Populate(40);
  Seconds(2.0f);

  // The heading a bot steers by is its plan put back by BeginThink, unless the brain humanised it.
  int humanised = 0;
  for (SnakeActor* bot : Bots()) {
    const float steered = bot->TargetHeading;
    // `BeginThink` puts the plain plan back into the target heading, so any difference from the
    // steered value is what the brain had added. The steered value is restored afterwards, which
    // leaves the bot as it was.
    bot->Brain->BeginThink();
    humanised += std::fabs(Mathf::DeltaAngle(steered, bot->TargetHeading)) > 1e-4f ? 1 : 0;
    bot->TargetHeading = steered;
  }
  if (c.humaniser) {
    // Not all 40 are required, because the added deviation can be close to zero for some bots at
    // the moment of the check.
    EXPECT_GT(humanised, 30);
  } else {
    EXPECT_EQ(humanised, 0);
  }

  director->SetBotCount(0);
  // The quarry runs 10 units ahead on the chaser's own line, so the chase is straight and turning
  // gives no reason to stop boosting.
  SnakeActor* quarry = Straight({40, 20}, 0, 200);
  SnakeActor* chaser = Bot({30, 20}, 0, 3000, BotStyle::Hunter);
  chaser->SetBehaviour(&chaser->Behaviours().NewPursuit(*quarry, 10.0f));
  int resting = 0;
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    ASSERT_TRUE(Alive(chaser));
    // Counts frames without a boost in two seconds. With the humaniser off there may be none at
    // all, and with it on at least one rest has to show.
    resting += chaser->IsBoosting ? 0 : 1;
  }
  if (c.humaniser) {
    EXPECT_GT(resting, 0);
  } else {
    EXPECT_EQ(resting, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Switch, HumaniserTest,
                         ::testing::Values(HumaniserCase{"on", true}, HumaniserCase{"off", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
