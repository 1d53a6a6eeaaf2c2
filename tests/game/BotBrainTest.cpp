#include "Gameplay/AI/BotBrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ArenaFixture.h"
#include "Gameplay/ArenaTuning.h"
#include "Gameplay/AI/BehaviourPool.h"
#include "RemoteConfigFixture.h"
#include "engine/core/Mathf.h"

namespace {

using Engine::Mathf;
using Engine::Time;
using Engine::Vector2;
using Gameplay::SnakeActor;
using Gameplay::AI::BotBehaviour;
using Gameplay::AI::BotBrain;
using Gameplay::AI::BotProfile;
using Gameplay::AI::BotSkill;
using Gameplay::AI::BotStyle;
using Gameplay::AI::DriftBehaviour;
using Gameplay::AI::OrbitBehaviour;
using Gameplay::AI::PursuitBehaviour;
using Gameplay::AI::RoamBehaviour;
using Gameplay::AI::WeaveBehaviour;

constexpr float Frame = 1.0f / 60.0f;

// A profile without noise and with fixed boost timings, so that every sent heading can be
// predicted exactly.
BotProfile Steady(BotStyle style = BotStyle::Hunter, BotSkill skill = BotSkill::Average) {
  BotProfile p;
  p.Skill = skill;
  p.Style = style;
  p.ReactionDelay = 0.2f;
  p.ReflexDelay = 0.03f;
  p.MissChance = 0.0f;
  p.Overshoot = 6.0f;
  p.Jitter = 0.0f;
  p.TurnRateScale = 1.04f;
  p.RetargetSeconds = 0.2f;
  p.BoostBurst = {0.5f, 0.5f};
  p.BoostRest = {0.3f, 0.3f};
  return p;
}

// The direction in degrees from `from` to `to`.
float HeadingFrom(Vector2 from, Vector2 to) { return std::atan2(to.y - from.y, to.x - from.x) * Mathf::Rad2Deg; }

// The sent heading the first frame after the profile's reaction to a sharp turn.
float FirstOvershoot(const BotProfile& p) { return p.Overshoot * std::exp(-Frame / 0.12f); }

// Bots in the real arena, stepped by hand in the order the director runs them. The clock only
// moves through `Step`, `Think` and `Wait`, and the view box lies away from the arena so that
// ticking a bot draws nothing. Remote values are the defaults unless a test sets one.
class BotBrainTest : public ArenaFixture {
 protected:
  BotBrainTest() {
    SnakeActor::ViewMinX = SnakeActor::ViewMinY = 500.0f;
    SnakeActor::ViewMaxX = SnakeActor::ViewMaxY = 510.0f;
    Services::FirebaseService::SetRemoteSource(remote);
    Gameplay::ArenaTuning::ResetForTests();
  }
  ~BotBrainTest() override {
    Services::FirebaseService::SetRemoteSource(nullptr);
    Gameplay::ArenaTuning::ResetForTests();
  }

  void SetRemote(const std::string& key, const std::string& value) {
    remote->Set(key, value);
    Gameplay::ArenaTuning::ResetForTests();
  }

  SnakeActor& Bot(Vector2 at = {50.0f, 50.0f}, float heading = 0.0f, int score = 100) { return *AddBot(at, heading, score); }

  // The frame up to the collision pass: the snake moves, the brain restores its plan, `behaviour`
  // stands in for the bot's behaviour, and the brain adds its style's corrections.
  template <class Behaviour>
  static void Think(SnakeActor& bot, BotBrain& brain, Behaviour&& behaviour) {
    Time::Advance(Frame);
    bot.Tick();
    brain.BeginThink();
    behaviour();
    brain.AfterBehaviour();
  }

  template <class Behaviour>
  static void Step(SnakeActor& bot, BotBrain& brain, Behaviour&& behaviour) {
    Think(bot, brain, behaviour);
    brain.Output();
  }

  static void StepWanting(SnakeActor& bot, BotBrain& brain, float heading) {
    Step(bot, brain, [&] { bot.TargetHeading = heading; });
  }

  static int FramesIn(float seconds) { return static_cast<int>(std::lround(seconds / Frame)); }

  static void Wait(float seconds) {
    for (int i = 0; i < FramesIn(seconds); ++i) Time::Advance(Frame);
  }

  // Frames of equal boost state after Output.
  struct Run {
    bool boosting;
    float seconds;
  };

  // Steps a circling bot (so it never reaches a wall) with plenty of score for `seconds`; its
  // behaviour asks for boost whenever `ask(game clock)` says so.
  template <class Ask>
  static std::vector<Run> BoostRuns(SnakeActor& bot, BotBrain& brain, float seconds, Ask&& ask) {
    std::vector<Run> runs;
    for (int i = 0; i < FramesIn(seconds); ++i) {
      Step(bot, brain, [&] {
        bot.TargetHeading = bot.Heading + 40.0f;
        bot.Score = 5000;
        if (ask(Time::GameTime())) {
          bot.TryBoost();
        } else {
          bot.IsBoosting = false;
        }
      });
      if (runs.empty() || runs.back().boosting != bot.IsBoosting) runs.push_back({bot.IsBoosting, 0.0f});
      runs.back().seconds += Frame;
    }
    return runs;
  }

  const std::shared_ptr<FakeRemoteSource> remote = std::make_shared<FakeRemoteSource>();
};

TEST_F(BotBrainTest, SharpTurnIsAnsweredAfterTheReactionDelayAndOverdone) {
  struct TurnCase {
    float to;
    float overshootSign;  // 0: too small a turn to be overdone
  };
  const TurnCase cases[] = {{90.0f, 1.0f}, {270.0f, -1.0f}, {20.0f, 0.0f}, {335.0f, 0.0f}};
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.to);
    SnakeActor& bot = Bot({50.0f, 50.0f}, 0.0f);
    const BotProfile profile = Steady();
    BotBrain brain(bot, profile);
    for (int i = 0; i < 60; ++i) StepWanting(bot, brain, 0.0f);

    const float jumpAt = Time::GameTime() + Frame;
    float answeredAt = -1.0f;
    float firstSent = 0.0f;
    float headingWhenAnswered = -1.0f;
    while (Time::GameTime() < jumpAt + 1.0f) {
      StepWanting(bot, brain, c.to);
      if (answeredAt < 0.0f && bot.TargetHeading != 0.0f) {
        answeredAt = Time::GameTime();
        firstSent = bot.TargetHeading;
        headingWhenAnswered = bot.Heading;
      }
    }
    ASSERT_GE(answeredAt, 0.0f);
    EXPECT_GE(answeredAt, jumpAt + profile.ReactionDelay - 0.001f);
    EXPECT_LT(answeredAt, jumpAt + profile.ReactionDelay + Frame + 0.001f);
    // Until then the snake kept its course; it starts turning in the next frame.
    EXPECT_EQ(headingWhenAnswered, 0.0f);
    EXPECT_NEAR(Mathf::DeltaAngle(c.to, firstSent), c.overshootSign * FirstOvershoot(profile), 0.001f);
    // Settled: the overshoot has faded and the snake has turned onto the new heading.
    EXPECT_NEAR(Mathf::DeltaAngle(c.to, bot.TargetHeading), 0.0f, 0.05f);
    EXPECT_NEAR(Mathf::DeltaAngle(c.to, bot.Heading), 0.0f, 0.1f);
  }
}

TEST_F(BotBrainTest, OvershootFadesWithinAFewTenths) {
  SnakeActor& bot = Bot();
  const BotProfile profile = Steady();
  BotBrain brain(bot, profile);
  for (int i = 0; i < 60; ++i) StepWanting(bot, brain, 0.0f);
  while (bot.TargetHeading == 0.0f) StepWanting(bot, brain, 90.0f);
  ASSERT_NEAR(bot.TargetHeading, 90.0f + FirstOvershoot(profile), 0.001f);
  float previous = bot.TargetHeading;
  for (int i = 1; i <= 30; ++i) {
    StepWanting(bot, brain, 90.0f);
    EXPECT_LT(bot.TargetHeading, previous);
    EXPECT_GT(bot.TargetHeading, 90.0f);
    previous = bot.TargetHeading;
  }
  // Half a second after the answer less than 2 % of the overshoot is left.
  EXPECT_LT(bot.TargetHeading - 90.0f, 0.02f * profile.Overshoot);
}

TEST_F(BotBrainTest, UrgentBotAnswersAfterItsReflexWithoutOvershootForFourTenths) {
  SnakeActor& bot = Bot();
  const BotProfile profile = Steady();
  BotBrain brain(bot, profile);
  for (int i = 0; i < 60; ++i) StepWanting(bot, brain, 0.0f);

  // The collision pass swerves the bot and marks it urgent in the same frame.
  const float swerveAt = Time::GameTime() + Frame;
  Step(bot, brain, [&] {
    bot.TargetHeading = 90.0f;
    brain.MarkUrgent();
  });
  while (Time::GameTime() < swerveAt + 0.39f) {
    if (Time::GameTime() >= swerveAt + profile.ReflexDelay - 0.001f) {
      EXPECT_EQ(bot.TargetHeading, 90.0f) << "at " << Time::GameTime() - swerveAt;
    } else {
      EXPECT_EQ(bot.TargetHeading, 0.0f);
    }
    StepWanting(bot, brain, 90.0f);
  }
  // Once the urgency is over, the next sharp turn takes the reaction delay and is overdone again.
  for (int i = 0; i < 6; ++i) StepWanting(bot, brain, 90.0f);
  const float turnAt = Time::GameTime() + Frame;
  while (bot.TargetHeading == 90.0f) StepWanting(bot, brain, 180.0f);
  EXPECT_NEAR(Time::GameTime() - turnAt, profile.ReactionDelay, Frame + 0.001f);
  EXPECT_NEAR(bot.TargetHeading, 180.0f + FirstOvershoot(profile), 0.001f);
}

TEST_F(BotBrainTest, UrgencyDropsAnOvershootInProgress) {
  SnakeActor& bot = Bot();
  const BotProfile profile = Steady();
  BotBrain brain(bot, profile);
  for (int i = 0; i < 60; ++i) StepWanting(bot, brain, 0.0f);
  while (bot.TargetHeading == 0.0f) StepWanting(bot, brain, 90.0f);
  ASSERT_GT(bot.TargetHeading, 95.0f);
  brain.MarkUrgent();
  for (int i = 0; i < FramesIn(0.6f); ++i) {
    StepWanting(bot, brain, 90.0f);
    EXPECT_EQ(bot.TargetHeading, 90.0f) << "frame " << i;
  }
}

// Only the recalled headings count as turning: the overshoot and the wobble that were sent do not.
TEST_F(BotBrainTest, TurnSizeIsJudgedWithoutTheOvershootSent) {
  SnakeActor& bot = Bot();
  const BotProfile profile = Steady();
  BotBrain brain(bot, profile);
  for (int i = 0; i < 60; ++i) StepWanting(bot, brain, 0.0f);
  // 90 degrees, and three frames later another 27: the second turn is overdone afresh even though
  // the first one's overshoot already took the sent heading 5 degrees beyond 90.
  for (int i = 0; i < 3; ++i) StepWanting(bot, brain, 90.0f);
  while (bot.TargetHeading == 0.0f) StepWanting(bot, brain, 117.0f);
  while (bot.TargetHeading < 117.0f) StepWanting(bot, brain, 117.0f);
  EXPECT_NEAR(bot.TargetHeading, 117.0f + FirstOvershoot(profile), 0.001f);
}

TEST_F(BotBrainTest, WobbleIsSlowAndWithinJitter) {
  SnakeActor& bot = Bot();
  BotProfile profile = Steady();
  profile.Jitter = 2.0f;
  BotBrain brain(bot, profile);
  float widest = 0.0f;
  float previous = 45.0f;
  for (int i = 0; i < 300; ++i) {
    StepWanting(bot, brain, 45.0f);
    const float wobble = bot.TargetHeading - 45.0f;
    EXPECT_LE(std::fabs(wobble), profile.Jitter + 0.001f);
    if (i > 0) {
      EXPECT_LT(std::fabs(bot.TargetHeading - previous), 0.1f * profile.Jitter);
    }
    widest = std::max(widest, std::fabs(wobble));
    previous = bot.TargetHeading;
  }
  EXPECT_GT(widest, 0.1f * profile.Jitter);
}

TEST_F(BotBrainTest, BehaviourContinuesFromItsOwnPlanNotTheHumanisedCopy) {
  SnakeActor& bot = Bot();
  BotProfile profile = Steady();
  profile.Jitter = 3.0f;
  BotBrain brain(bot, profile);
  for (int frame = 0; frame < 60; ++frame) {
    Step(bot, brain, [&] {
      EXPECT_FLOAT_EQ(bot.TargetHeading, frame == 0 ? 0.0f : 5.0f * static_cast<float>(frame));
      bot.TargetHeading += 5.0f;
    });
  }
}

TEST_F(BotBrainTest, MemoryRecallsTheNewestEntryOldEnoughOrElseTheOldest) {
  SnakeActor& bot = Bot();
  BotBrain brain(bot, Steady());
  for (int i = 0; i < 3; ++i) brain.Remember(static_cast<float>(i), 10.0f * static_cast<float>(i));
  EXPECT_EQ(brain.Recall(1.5f), 10.0f);
  EXPECT_EQ(brain.Recall(1.0f), 10.0f);
  EXPECT_EQ(brain.Recall(-5.0f), 0.0f);
  // Past its capacity the memory forgets the oldest entries first.
  for (int i = 3; i < 200; ++i) brain.Remember(static_cast<float>(i), 10.0f * static_cast<float>(i));
  EXPECT_EQ(brain.Recall(150.5f), 1500.0f);
  EXPECT_EQ(brain.Recall(1000.0f), 1990.0f);
  EXPECT_EQ(brain.Recall(10.0f), 10.0f * (200 - BotBrain::Capacity));
}

TEST_F(BotBrainTest, CreatingABrainSetsTheSnakesTurnRate) {
  SnakeActor& bot = Bot();
  BotBrain brain(bot, Steady());
  EXPECT_FLOAT_EQ(bot.TurnRateScale, 1.04f);
}

TEST_F(BotBrainTest, BoostComesInBurstsAndRestsOfTheProfilesLengths) {
  for (BotSkill skill : {BotSkill::Beginner, BotSkill::Average, BotSkill::Pro}) {
    SCOPED_TRACE(std::string(Gameplay::AI::SkillName(skill)));
    SnakeActor& bot = Bot();
    const BotProfile profile = BotProfile::Create(skill);
    BotBrain brain(bot, profile);
    std::vector<Run> runs = BoostRuns(bot, brain, 40.0f, [](float) { return true; });
    runs.pop_back();  // cut off by the end of the test
    int bursts = 0;
    float shortest = 100.0f;
    float longest = 0.0f;
    for (const Run& run : runs) {
      const Engine::Vector2 range = run.boosting ? profile.BoostBurst : profile.BoostRest;
      // A burst includes the frame that starts it and the one that ends it.
      const float frames = run.boosting ? 2.0f : 1.0f;
      EXPECT_GE(run.seconds, range.x - 0.001f) << (run.boosting ? "burst" : "rest");
      EXPECT_LE(run.seconds, range.y + frames * Frame + 0.001f) << (run.boosting ? "burst" : "rest");
      if (run.boosting) {
        ++bursts;
        shortest = std::min(shortest, run.seconds);
        longest = std::max(longest, run.seconds);
      }
    }
    EXPECT_TRUE(runs.front().boosting);
    EXPECT_GE(bursts, 10);
    EXPECT_GT(longest - shortest, 0.2f * (profile.BoostBurst.y - profile.BoostBurst.x));
  }
}

TEST_F(BotBrainTest, BoostNeedsAScoreOfForty) {
  struct ScoreCase {
    int score;
    bool boosting;
  };
  for (const ScoreCase c : {ScoreCase{39, false}, ScoreCase{40, true}, ScoreCase{0, false}}) {
    SCOPED_TRACE(c.score);
    SnakeActor& bot = Bot();
    BotBrain brain(bot, Steady());
    // In the middle of a burst too.
    BoostRuns(bot, brain, 0.2f, [](float) { return true; });
    ASSERT_TRUE(bot.IsBoosting);
    Think(bot, brain, [&] {
      bot.Score = c.score;
      bot.IsBoosting = true;
    });
    brain.Output();
    EXPECT_EQ(bot.IsBoosting, c.boosting);
  }
}

TEST_F(BotBrainTest, PausingBoostEndsTheBurstWhileTheRestRunsOn) {
  SnakeActor& bot = Bot();
  BotProfile profile = Steady();
  profile.BoostBurst = {1.0f, 1.0f};
  profile.BoostRest = {0.5f, 0.5f};
  BotBrain brain(bot, profile);

  // Half a burst, a pause, then asking again: a whole new burst rather than the rest of the old one.
  const float start = Time::GameTime();
  std::vector<Run> runs = BoostRuns(bot, brain, 2.0f, [start](float now) { return now - start < 0.5f || now - start > 0.6f; });
  ASSERT_GE(runs.size(), 3u);
  EXPECT_NEAR(runs[0].seconds, 0.5f, Frame);
  EXPECT_FALSE(runs[1].boosting);
  EXPECT_NEAR(runs[2].seconds, 1.0f + Frame, Frame);

  // A rest that runs out while the bot is not asking leaves it free to boost at once.
  BoostRuns(bot, brain, 1.5f, [](float) { return false; });
  const std::vector<Run> again = BoostRuns(bot, brain, 0.5f, [](float) { return true; });
  EXPECT_TRUE(again.front().boosting);
  EXPECT_NEAR(again.front().seconds, 0.5f, 0.001f);
}

TEST_F(BotBrainTest, CowardFleesFromSnakesOfTwiceItsScorePlusHundredNearby) {
  struct FleeCase {
    const char* name;
    BotStyle style;
    int own;
    int other;
    float distanceSquared;
    bool otherDead;
    bool flees;
  };
  const FleeCase cases[] = {
      {"300 at sqrt 11.9", BotStyle::Coward, 100, 300, 11.9f, false, true},
      {"299", BotStyle::Coward, 100, 299, 9.0f, false, false},
      {"300 at sqrt 12.1", BotStyle::Coward, 100, 300, 12.1f, false, false},
      {"dead", BotStyle::Coward, 100, 300, 9.0f, true, false},
      {"tiny coward", BotStyle::Coward, 0, 100, 9.0f, false, true},
      {"hunter", BotStyle::Hunter, 100, 300, 9.0f, false, false},
  };
  float row = 10.0f;
  for (const FleeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case on its own row of the arena; the bot moves across the line to the other snake.
    SnakeActor& coward = Bot({50.0f, row}, 90.0f, c.own);
    SnakeActor& other = Bot({50.0f + std::sqrt(c.distanceSquared), row}, 0.0f, c.other);
    other.IsDead = c.otherDead;
    row += 12.0f;
    BotBrain brain(coward, Steady(c.style));
    Think(coward, brain, [&] { coward.TargetHeading = 90.0f; });
    const float expected = c.flees ? HeadingFrom(other.HeadPosition, coward.HeadPosition) : 90.0f;
    EXPECT_NEAR(Mathf::DeltaAngle(expected, coward.TargetHeading), 0.0f, 0.001f);
  }
}

TEST_F(BotBrainTest, CowardLooksEveryThreeTenthsAndFleesHalfASecond) {
  SnakeActor& coward = Bot({50.0f, 50.0f}, 0.0f, 100);
  BotBrain brain(coward, Steady(BotStyle::Coward));
  const auto wander = [&] { coward.TargetHeading = 0.0f; };
  Think(coward, brain, wander);

  // A threat arriving just after a look is only seen at the next one, 0.3 s later.
  SnakeActor& right = Bot(coward.HeadPosition + Vector2{2.0f, 0.0f}, 0.0f, 500);
  SnakeActor& above = Bot(coward.HeadPosition + Vector2{0.0f, 2.0f}, 0.0f, 500);
  for (int i = 1; i < FramesIn(0.3f); ++i) {
    Think(coward, brain, wander);
    ASSERT_EQ(coward.TargetHeading, 0.0f) << "frame " << i;
  }
  for (int i = 0; i < 2 && coward.TargetHeading == 0.0f; ++i) Think(coward, brain, wander);
  // Snakes are looked at from the last to the first: the later one decides the direction.
  const float fleeHeading = coward.TargetHeading;
  EXPECT_NEAR(Mathf::DeltaAngle(HeadingFrom(above.HeadPosition, coward.HeadPosition), fleeHeading), 0.0f, 0.001f);

  // The flight lasts its half second even after the threats are gone.
  right.IsDead = above.IsDead = true;
  for (int i = 1; i < FramesIn(0.5f); ++i) {
    Think(coward, brain, wander);
    ASSERT_EQ(coward.TargetHeading, fleeHeading) << "frame " << i;
  }
  Think(coward, brain, wander);
  Think(coward, brain, wander);
  EXPECT_EQ(coward.TargetHeading, 0.0f);
}

TEST_F(BotBrainTest, CutOffStartsAGrudgeByStyleAndSkill) {
  struct GrudgeCase {
    BotStyle style;
    BotSkill skill;
    double chance;
  };
  const GrudgeCase cases[] = {
      {BotStyle::Hunter, BotSkill::Average, 0.35}, {BotStyle::Hunter, BotSkill::Pro, 0.45},
      {BotStyle::ShowOff, BotSkill::Beginner, 0.25}, {BotStyle::ShowOff, BotSkill::Pro, 0.35},
      {BotStyle::Farmer, BotSkill::Average, 0.05}, {BotStyle::Farmer, BotSkill::Pro, 0.15},
      {BotStyle::Coward, BotSkill::Average, 0.0}, {BotStyle::Coward, BotSkill::Pro, 0.1},
  };
  SnakeActor& bot = Bot();
  SnakeActor& player = Bot({60.0f, 60.0f});
  constexpr int Trials = 4000;
  for (const GrudgeCase& c : cases) {
    SCOPED_TRACE(std::string(Gameplay::AI::StyleName(c.style)) + " " + std::string(Gameplay::AI::SkillName(c.skill)));
    int grudges = 0;
    for (int i = 0; i < Trials; ++i) {
      bot.SetBehaviour(&bot.Behaviours().NewRoam());
      BotBrain brain(bot, Steady(c.style, c.skill));
      brain.OnCutOffBy(&player);
      auto* chase = dynamic_cast<PursuitBehaviour*>(bot.ActiveBehaviour);
      if (!chase) continue;
      ++grudges;
      ASSERT_EQ(chase->forcedTarget, &player);
      ASSERT_GE(chase->stateTimer, 3.0f);
      ASSERT_LE(chase->stateTimer, 5.0f);
    }
    EXPECT_NEAR(static_cast<double>(grudges) / Trials, c.chance, 0.025);
  }
}

TEST_F(BotBrainTest, GrudgeWaitsSixSecondsAndIgnoresMissingOrDeadSnakes) {
  SnakeActor& bot = Bot();
  SnakeActor& player = Bot({60.0f, 60.0f});
  const BotProfile hothead = Steady(BotStyle::Hunter, BotSkill::Pro);
  const auto grudgeStarted = [&] { return dynamic_cast<PursuitBehaviour*>(bot.ActiveBehaviour) != nullptr; };

  BotBrain brain(bot, hothead);
  int started = 0;
  constexpr int Rounds = 200;
  for (int i = 0; i < Rounds; ++i) {
    brain.OnCutOffBy(&player);
    started += grudgeStarted() ? 1 : 0;
    bot.SetBehaviour(&bot.Behaviours().NewRoam());
    Wait(5.8f);
    brain.OnCutOffBy(&player);
    ASSERT_FALSE(grudgeStarted()) << "a second cut-off within 6 s";
    Wait(0.3f);
  }
  EXPECT_NEAR(static_cast<double>(started) / Rounds, 0.45, 0.1);

  // Neither a missing nor a dead snake starts the six seconds: a live one right after still can.
  SnakeActor& gone = Bot({70.0f, 70.0f});
  gone.IsDead = true;
  started = 0;
  for (int i = 0; i < 100; ++i) {
    bot.SetBehaviour(&bot.Behaviours().NewRoam());
    BotBrain fresh(bot, hothead);
    fresh.OnCutOffBy(nullptr);
    fresh.OnCutOffBy(&gone);
    ASSERT_FALSE(grudgeStarted());
    fresh.OnCutOffBy(&player);
    started += grudgeStarted() ? 1 : 0;
  }
  EXPECT_GT(started, 20);
}

TEST_F(BotBrainTest, ShowOffCelebratesAKillByCirclingMoreOftenThanNot) {
  SnakeActor& bot = Bot();
  constexpr int Trials = 4000;
  for (BotStyle style : {BotStyle::ShowOff, BotStyle::Hunter, BotStyle::Farmer, BotStyle::Coward}) {
    SCOPED_TRACE(std::string(Gameplay::AI::StyleName(style)));
    BotBrain brain(bot, Steady(style));
    int orbits = 0;
    for (int i = 0; i < Trials; ++i) {
      bot.SetBehaviour(&bot.Behaviours().NewRoam());
      brain.OnKill();
      orbits += dynamic_cast<OrbitBehaviour*>(bot.ActiveBehaviour) ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(orbits) / Trials, style == BotStyle::ShowOff ? 0.6 : 0.0, 0.025);
  }
}

TEST_F(BotBrainTest, NextBehaviourFollowsTheStyleWeights) {
  struct WeightCase {
    BotStyle style;
    BotSkill skill;
    std::array<double, 5> weights;  // pursuit, roam, weave, orbit, drift
  };
  const WeightCase cases[] = {
      {BotStyle::Hunter, BotSkill::Average, {60, 12, 12, 12, 4}},
      {BotStyle::Hunter, BotSkill::Beginner, {51, 12, 12, 12, 4}},
      {BotStyle::Farmer, BotSkill::Pro, {30, 30, 18, 12, 10}},
      {BotStyle::Coward, BotSkill::Average, {20, 38, 24, 8, 10}},
      {BotStyle::ShowOff, BotSkill::Average, {42, 12, 18, 28, 0}},
      {BotStyle::ShowOff, BotSkill::Beginner, {35.7, 12, 18, 28, 0}},
  };
  SnakeActor& bot = Bot();
  bot.SetBehaviour(&bot.Behaviours().NewDrift());
  BotBehaviour* installed = bot.ActiveBehaviour;
  constexpr int Draws = 20000;
  for (const WeightCase& c : cases) {
    SCOPED_TRACE(std::string(Gameplay::AI::StyleName(c.style)) + " " + std::string(Gameplay::AI::SkillName(c.skill)));
    BotBrain brain(bot, Steady(c.style, c.skill));
    std::array<int, 5> counts{};
    for (int i = 0; i < Draws; ++i) {
      BotBehaviour& next = brain.NextBehaviour();
      if (dynamic_cast<PursuitBehaviour*>(&next)) counts[0] += 1;
      if (dynamic_cast<RoamBehaviour*>(&next)) counts[1] += 1;
      if (dynamic_cast<WeaveBehaviour*>(&next)) counts[2] += 1;
      if (dynamic_cast<OrbitBehaviour*>(&next)) counts[3] += 1;
      if (dynamic_cast<DriftBehaviour*>(&next)) counts[4] += 1;
    }
    // Picking is not installing: that is the caller's step.
    EXPECT_EQ(bot.ActiveBehaviour, installed);
    double total = 0;
    for (double w : c.weights) total += w;
    for (std::size_t k = 0; k < counts.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(static_cast<double>(counts[k]) / Draws, c.weights[k] / total, 0.015);
    }
    if (c.weights[4] == 0) {
      EXPECT_EQ(counts[4], 0);
    }
  }
}

TEST_F(BotBrainTest, HarvestRadiusAndRetargetTimeFollowTheProfile) {
  struct RadiusCase {
    BotStyle style;
    float radiusSquared;
  };
  SnakeActor& bot = Bot();
  for (const RadiusCase c : {RadiusCase{BotStyle::Farmer, 120.0f}, RadiusCase{BotStyle::Coward, 49.0f},
                             RadiusCase{BotStyle::Hunter, 81.0f}, RadiusCase{BotStyle::ShowOff, 81.0f}}) {
    SCOPED_TRACE(std::string(Gameplay::AI::StyleName(c.style)));
    BotProfile profile = Steady(c.style);
    profile.RetargetSeconds = 0.37f;
    const BotBrain brain(bot, profile);
    EXPECT_EQ(brain.HarvestRadiusSquared(), c.radiusSquared);
    EXPECT_EQ(brain.RetargetSeconds(), 0.37f);
  }
}

TEST_F(BotBrainTest, DangerLookaheadCoversTheReflexDelayAtTheCurrentSpeed) {
  SnakeActor& bot = Bot();
  const BotBrain brain(bot, Steady());
  EXPECT_FLOAT_EQ(brain.DangerLookahead(false), 3.2f * (0.03f + 0.06f));
  EXPECT_FLOAT_EQ(brain.DangerLookahead(true), 7.04f * (0.03f + 0.06f));
}

TEST_F(BotBrainTest, DecisionToOverlookDangersHoldsSixTenths) {
  SnakeActor& bot = Bot();
  BotProfile careless = Steady();
  careless.MissChance = 0.5f;
  BotBrain brain(bot, careless);
  bool last = brain.MissesDanger();
  float changedAt = Time::GameTime();
  int misses = 0;
  int changes = 0;
  constexpr int Calls = 60 * 120;
  for (int i = 0; i < Calls; ++i) {
    Time::Advance(Frame);
    const bool missesNow = brain.MissesDanger();
    misses += missesNow ? 1 : 0;
    if (missesNow != last) {
      EXPECT_GE(Time::GameTime() - changedAt, 0.6f - 0.001f);
      changedAt = Time::GameTime();
      last = missesNow;
      ++changes;
    }
  }
  EXPECT_NEAR(static_cast<double>(misses) / Calls, 0.5, 0.1);
  EXPECT_GT(changes, 50);

  BotBrain careful(bot, Steady());
  for (int i = 0; i < 600; ++i) {
    Time::Advance(Frame);
    ASSERT_FALSE(careful.MissesDanger());
  }
}

TEST_F(BotBrainTest, WithoutTheHumaniserBotsReactAtOnceAndBoostFreely) {
  SetRemote(Gameplay::ArenaTuning::KeyHumanizer, "false");
  SnakeActor& bot = Bot();
  BotProfile profile = Steady(BotStyle::Coward);
  profile.Jitter = 3.0f;
  profile.MissChance = 1.0f;
  BotBrain brain(bot, profile);
  for (int i = 0; i < 30; ++i) StepWanting(bot, brain, 0.0f);
  StepWanting(bot, brain, 90.0f);
  EXPECT_EQ(bot.TargetHeading, 90.0f);
  brain.MarkUrgent();
  StepWanting(bot, brain, 200.0f);
  EXPECT_EQ(bot.TargetHeading, 200.0f);

  const std::vector<Run> runs = BoostRuns(bot, brain, 3.0f, [](float) { return true; });
  EXPECT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs.front().boosting);
  Think(bot, brain, [&] {
    bot.Score = 39;
    bot.IsBoosting = true;
  });
  brain.Output();
  EXPECT_TRUE(bot.IsBoosting);

  EXPECT_EQ(brain.DangerLookahead(false), 0.0f);
  EXPECT_EQ(brain.DangerLookahead(true), 0.0f);
  EXPECT_FALSE(brain.MissesDanger());

  // Styles still apply: a coward keeps away from big snakes.
  const SnakeActor& giant = Bot(bot.HeadPosition + Vector2{2.0f, 0.0f}, 0.0f, 100000);
  Wait(0.5f);
  Think(bot, brain, [&] { bot.TargetHeading = 90.0f; });
  EXPECT_NEAR(Mathf::DeltaAngle(HeadingFrom(giant.HeadPosition, bot.HeadPosition), bot.TargetHeading), 0.0f, 0.001f);
}

}  // namespace
