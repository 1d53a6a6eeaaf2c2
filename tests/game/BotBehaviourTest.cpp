/*
 * Checks how bot behaviours steer, time out, react to swerves and hand over to a successor. The
 * first fixture ticks behaviours by hand on snakes that have no brain, moving the shared clock one
 * frame before a tick; PursuitTest runs chases in the real arena instead. A behaviour that ends
 * replaces itself through the snake's ActiveBehaviour, so the tests compare that pointer with the
 * behaviour they installed. Many tests set stateTimer to 100 to keep a behaviour from running out
 * while something else is measured.
 */
#include "Gameplay/AI/BotBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ArenaFixture.h"
#include "Gameplay/AI/BehaviourPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"

namespace {

using Core::MatchDirector;
using Engine::Vector2;
using Gameplay::SnakeActor;
using Gameplay::AI::BotBehaviour;
using Gameplay::AI::HarvestBehaviour;
using Gameplay::AI::PursuitBehaviour;

constexpr float Frame = 1.0f / 60.0f;

// Bare brainless snakes whose behaviours are ticked by hand.
class BotBehaviourTest : public ::testing::Test {
 protected:
  BotBehaviourTest() {
    Engine::Time::Reset();
    // A fixed seed makes the random waits and durations the same on each run.
    Engine::Random::InitState(5);
  }

  // The scene owns the snake, so the reference is good for the rest of the test. Only behaviours
  // are ticked here, so a test that needs the head elsewhere places it itself.
  SnakeActor& Snake(Vector2 at) {
    auto* snake = scene.CreateObject("Snake")->AddComponent<SnakeActor>();
    snake->HeadPosition = at;
    return *snake;
  }

  static void Advance(float dt = Frame) { Engine::Time::Advance(dt); }

  // Ticks the snake's behaviour until `done` says so; returns the seconds it took (or -1).
  template <typename Done>
  static float TickUntil(SnakeActor& snake, float limit, Done done) {
    for (float t = Frame; t <= limit; t += Frame) {
      Advance();
      // ActiveBehaviour is read again each frame, so if the behaviour replaces itself the
      // successor gets the next tick. The condition is checked after the tick, so the shortest
      // possible result is one frame.
      snake.ActiveBehaviour->Tick();
      if (done()) return t;
    }
    return -1;
  }

  // Points lie one unit apart on y = 10 and both indices are inclusive: Trail(4) runs from (10,
  // 10) to (13, 10) with indices 0 to 3. Harvesters move the indices of the caller's trail, so it
  // must outlive their ticks.
  static MatchDirector::PelletTrail Trail(int count) {
    MatchDirector::PelletTrail trail;
    for (int i = 0; i < count; ++i) trail.points.push_back({10.0f + static_cast<float>(i), 10.0f});
    trail.count = count;
    trail.firstIndex = 0;
    trail.lastIndex = count - 1;
    return trail;
  }

  Engine::Scene scene;
};

TEST_F(BotBehaviourTest, ARoamingBotPicksANewDirectionSoonAfterASwerve) {
  SnakeActor& bot = Snake({50, 50});
  float earliest = 10;
  float latest = 0;
  for (int trial = 0; trial < 40; ++trial) {
    bot.SetBehaviour(&bot.Behaviours().NewRoam());
    Advance();
    bot.ActiveBehaviour->Tick();
    bot.ActiveBehaviour->OnAvoid(bot);
    // The -1 is a marker that a newly picked direction will differ from; the first change away
    // from it ends the wait.
    const float before = bot.TargetHeading = -1;
    const float t = TickUntil(bot, 2.0f, [&] { return bot.TargetHeading != before; });
    earliest = std::min(earliest, t);
    latest = std::max(latest, t);
  }
  // One frame of tolerance, because waits are measured in whole frames. A trial that never turned
  // would return -1 and fail here.
  EXPECT_GE(earliest, 0.4f - Frame);
  EXPECT_LE(latest, 1.0f + Frame);
  EXPECT_GT(latest, 0.75f) << "a swerve allows longer waits than a fresh roam's first 0.4..0.7 s";
}

TEST_F(BotBehaviourTest, AWeaveZigZagsBetweenItsStartAndSeventyDegreesAside) {
  for (float sign : {1.0f, -1.0f}) {
    SCOPED_TRACE(sign);
    SnakeActor& bot = Snake({50, 50});
    auto& weave = bot.Behaviours().NewWeave();
    weave.turnSign = sign;
    // Far longer than the 300 frames (5 s) below, so the weave cannot end during the test.
    weave.stateTimer = 100;
    bot.SetBehaviour(&weave);
    std::vector<float> wanted;
    for (int frame = 0; frame < 300; ++frame) {
      Advance();
      weave.Tick();
      // Records changes only, so a heading held for many frames gives one entry. A right-hand sign
      // of 1 and of -1 should give 70, 0, 70, 0 and -70, 0, -70, 0.
      if (wanted.empty() || wanted.back() != bot.TargetHeading) wanted.push_back(bot.TargetHeading);
    }
    ASSERT_GE(wanted.size(), 5u);
    for (std::size_t i = 0; i < wanted.size(); ++i) EXPECT_EQ(wanted[i], i % 2 == 0 ? 70.0f * sign : 0.0f) << i;
  }
}

TEST_F(BotBehaviourTest, TwoHarvestersFromOppositeEndsStopWhereTheyMeet) {
  MatchDirector::PelletTrail trail = Trail(9);
  SnakeActor& forward = Snake(trail.points.front());
  SnakeActor& backward = Snake(trail.points.back());
  forward.SetBehaviour(&forward.Behaviours().NewHarvest(trail, false));
  backward.SetBehaviour(&backward.Behaviours().NewHarvest(trail, true));

  // Each bot's head is on its end's point every frame, as if it swam there at once.
  for (int frame = 0; frame < 20 && (forward.ActiveBehaviour->IsHarvesting || backward.ActiveBehaviour->IsHarvesting); ++frame) {
    Advance();
    if (forward.ActiveBehaviour->IsHarvesting) {
      forward.HeadPosition = trail.points[static_cast<std::size_t>(trail.firstIndex)];
      forward.ActiveBehaviour->Tick();
    }
    if (backward.ActiveBehaviour->IsHarvesting) {
      backward.HeadPosition = trail.points[static_cast<std::size_t>(trail.lastIndex)];
      backward.ActiveBehaviour->Tick();
    }
    ASSERT_GE(trail.firstIndex, 0);
    ASSERT_LT(trail.lastIndex, trail.count);
    // The ends may pass each other by one at most, which is an empty trail; anything more would
    // mean that both bots took the same points.
    ASSERT_LE(trail.firstIndex, trail.lastIndex + 1);
  }
  EXPECT_FALSE(forward.ActiveBehaviour->IsHarvesting);
  EXPECT_FALSE(backward.ActiveBehaviour->IsHarvesting);
  EXPECT_TRUE(trail.IsDead());
  EXPECT_EQ(trail.firstIndex, trail.lastIndex);
}

struct HarvestEndCase {
  const char* name;
  bool reverse;
  // Whether the test keeps placing the head on the open end of the trail; without that the bot
  // stays far away and its time runs out.
  bool reachesTheEnd;
  bool cooldown;
};

TEST_F(BotBehaviourTest, AHarvestThatEatsItsTrailKeepsTheBotAwayForAWhile) {
  const HarvestEndCase cases[] = {
      {"finished forward", false, true, true},
      {"finished backward", true, true, true},
      {"out of time", false, false, false},
  };
  for (const HarvestEndCase& c : cases) {
    SCOPED_TRACE(c.name);
    MatchDirector::PelletTrail trail = Trail(4);
    SnakeActor& bot = Snake({80, 80});
    HarvestBehaviour& harvest = bot.Behaviours().NewHarvest(trail, c.reverse);
    bot.SetBehaviour(&harvest);
    EXPECT_TRUE(harvest.IsHarvesting);
    EXPECT_GE(harvest.stateTimer, 7.0f);
    EXPECT_LE(harvest.stateTimer, 12.0f);

    // The limit lies above the longest harvest time of 12 s, so even the bot that never reaches a
    // point gets to its time-out.
    const float seconds = TickUntil(bot, 13.0f, [&] {
      // Runs after each tick and puts the head on the next point for the following tick. Once the
      // harvest has been replaced, the indices are no longer used.
      if (c.reachesTheEnd && bot.ActiveBehaviour == &harvest) {
        bot.HeadPosition = trail.points[static_cast<std::size_t>(c.reverse ? trail.lastIndex : trail.firstIndex)];
      }
      return bot.ActiveBehaviour != &harvest;
    });
    ASSERT_GT(seconds, 0.0f);
    // The cooldown is carried by the behaviour that follows the harvest, not by the harvest
    // itself.
    const float cooldown = bot.ActiveBehaviour->HarvestCooldown;
    if (c.cooldown) {
      EXPECT_GE(cooldown, 1.5f);
      EXPECT_LE(cooldown, 2.5f);
    } else {
      // A harvest that merely ran out of time leaves the successor's cooldown at -1, meaning none
      // was set.
      EXPECT_EQ(cooldown, -1.0f);
      EXPECT_GE(seconds, 7.0f);
    }
    EXPECT_FALSE(bot.ActiveBehaviour->IsHarvesting);
  }
}

TEST_F(BotBehaviourTest, AHarvesterThatSwervesLeavesWithACooldown) {
  MatchDirector::PelletTrail trail = Trail(6);
  SnakeActor& bot = Snake({80, 80});
  SnakeActor& other = Snake({81, 80});
  HarvestBehaviour& harvest = bot.Behaviours().NewHarvest(trail, false);
  bot.SetBehaviour(&harvest);
  // Called without any tick, so the switch to another behaviour must happen inside OnAvoid.
  harvest.OnAvoid(other);
  ASSERT_NE(bot.ActiveBehaviour, &harvest);
  EXPECT_GE(bot.ActiveBehaviour->HarvestCooldown, 1.5f);
  EXPECT_LE(bot.ActiveBehaviour->HarvestCooldown, 2.5f);
}

struct ChaseCase {
  const char* name;
  bool stubborn;
  bool otherIsPlayer;
  float distance;  // between the heads; the give-up threshold is sqrt(3.5) * 0.5 = 0.935
  bool keepsChasing;
};

TEST_F(BotBehaviourTest, ASwerveEndsANormalChaseUnlessItWasRightAtTheOthersHead) {
  // The last two cases sit on either side of the threshold. Squared, it is 3.5 * 0.25 = 0.875: a
  // distance of 1.0 gives 1.0 and ends the chase, 0.9 gives 0.81 and keeps it.
  const ChaseCase cases[] = {
      {"stubborn, swerving from a bot", true, false, 3.0f, true},
      {"stubborn, swerving from the player", true, true, 3.0f, false},
      {"normal, far from the other's head", false, false, 1.0f, false},
      {"normal, right at the other's head", false, false, 0.9f, true},
  };
  for (const ChaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    SnakeActor& bot = Snake({50, 50});
    SnakeActor& other = Snake({50 + c.distance, 50});
    other.IsPlayer = c.otherIsPlayer;
    PursuitBehaviour& pursuit = bot.Behaviours().NewPursuit();
    pursuit.pursuitTimer = c.stubborn;
    pursuit.stateTimer = 100;  // a fresh pursuit would start with 3..6
    bot.SetBehaviour(&pursuit);
    pursuit.OnAvoid(other);
    // The pointer alone does not prove that the chase went on, since a fresh pursuit may reuse the
    // same object. The untouched timer of 100 rules that out.
    const bool chasing = bot.ActiveBehaviour == &pursuit && pursuit.stateTimer == 100;
    EXPECT_EQ(chasing, c.keepsChasing);
  }
}

class PursuitTest : public ArenaFixture {
 protected:
  // Game time stands still, so snakes stay where a test puts them; a test that needs movement sets
  // the scale back to 1.
  PursuitTest() { Engine::Time::SetTimeScale(0); }

  PursuitBehaviour& Chase(SnakeActor* bot) {
    PursuitBehaviour& pursuit = bot->Behaviours().NewPursuit();
    pursuit.stateTimer = 100;
    bot->SetBehaviour(&pursuit);
    return pursuit;
  }
};

TEST_F(PursuitTest, APursuitAimsJustAheadOfTheNearestLiveSnake) {
  Frames(1);
  // The player comes first: a new match gives the bots already in the arena fresh identities and brains.
  director->SpawnPlayer("Player", 0, false);
  SnakeActor* chaser = AddBot({50, 50}, 0, 100);
  SnakeActor* nearest = AddBot({50, 56}, 0, 1000);
  SnakeActor* dead = AddBot({50, 47}, 0, 0);
  // The offset is computed from the old head position, so the body has to be moved before the head
  // is set below.
  director->Arena.Player->Translate(58 - director->Arena.Player->HeadPosition.x, 50 - director->Arena.Player->HeadPosition.y);
  director->Arena.Player->HeadPosition = {58, 50};
  // At distance 3 the dead snake is closer than the bot at 6 and the player at 8, so it would win
  // if dead snakes were not skipped.
  dead->IsDead = true;
  // Without a brain the player is not preferred: it is farther away than the nearest bot.
  EXPECT_EQ(Chase(chaser).FindNearest(), nearest);

  PursuitBehaviour& pursuit = Chase(chaser);
  Engine::Time::Advance(0);
  pursuit.Tick();
  EXPECT_EQ(pursuit.target, nearest);
  EXPECT_TRUE(chaser->IsBoosting);
  // The lead grows with the size of both snakes: with both scales at 1 it is 0.25 * 2 + 0.2 = 0.7
  // ahead of the target's head.
  const float lead = 0.25f * (nearest->Scale + chaser->Scale) + 0.2f;
  const Vector2 aim = nearest->HeadPosition + nearest->ForwardVector() * lead;
  EXPECT_NEAR(chaser->TargetHeading, std::atan2(aim.y - 50, aim.x - 50) * Engine::Mathf::Rad2Deg, 1e-3f);

  pursuit.stateTimer = 0;
  pursuit.Tick();
  EXPECT_FALSE(chaser->IsBoosting) << "a pursuit that runs out of time stops boosting";
  // The chase may be followed by another pursuit in the same object, which shows as a fresh timer
  // of at most 6.
  EXPECT_TRUE(chaser->ActiveBehaviour != &pursuit || pursuit.stateTimer <= 6.0f);
}

TEST_F(PursuitTest, ATargetLeavingTheArenaIsForgottenBeforeItIsFreed) {
  Engine::Time::SetTimeScale(1);
  LookAt({90, 50});
  // Starts 0.03 short of x = 100 and faces the edge, so a single frame takes it out. With no turn
  // rate it cannot steer away.
  SnakeActor* target = AddBot({99.97f, 50}, 0, 0);
  target->TurnRateScale = 0;
  // Later entries move first, so both chasers still see the target alive in the frame it dies.
  SnakeActor* chaser = AddBot({85, 50}, 180, 100);
  PursuitBehaviour& normal = Chase(chaser);
  normal.target = target;
  // Keeps the chase from picking a target on its own schedule, so a cleared target can only come
  // from the snake's removal.
  normal.retargetTimer = 100;
  SnakeActor* grudger = AddBot({85, 45}, 180, 100);
  PursuitBehaviour& grudge = grudger->Behaviours().NewPursuit(*target, 10);
  grudger->SetBehaviour(&grudge);

  Frames(1);
  // Compares the pointer without reading through it, as the snake may already be freed.
  ASSERT_EQ(std::find(director->Arena.Snakes.begin(), director->Arena.Snakes.end(), target), director->Arena.Snakes.end());
  EXPECT_EQ(normal.target, nullptr);
  EXPECT_EQ(grudge.forcedTarget, nullptr);

  // These ticks would read the freed snake if anything still pointed at it.
  Frames(3);
  // The grudge was given 10 s and only four frames have passed, so a timer of 6 or less can only
  // belong to a fresh pursuit.
  EXPECT_TRUE(grudger->ActiveBehaviour != &grudge || grudge.stateTimer <= 6.0f) << "a grudge ends with its target";
  // The retarget timer of 100 cannot have run out in four frames; losing the target is what
  // triggers the new choice.
  EXPECT_NE(normal.target, nullptr) << "a normal chase picks someone else";
}

}  // namespace
