/*
 * Checks a snake's swinging antenna at three levels: the rope simulation stepped by hand, snakes
 * that step their own rope as they are initialised and ticked, and the renderer that turns ropes
 * into pooled stalk and tip sprites. A rope reads the engine clock besides the frame time it is
 * given, so the tests control both, and the order of advancing and stepping matters. The snake and
 * renderer tests also share the static view bounds of SnakeActor, which decide whether a bot's
 * antenna is stepped and drawn.
 */
#include "Gameplay/AntennaRope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Core/GameFlowController.h"
#include "Gameplay/AntennaRenderer.h"
#include "Gameplay/SnakeActor.h"
#include "Utilities/SpriteRendererPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace {

using Engine::Color;
using Engine::Vector2;
using Gameplay::AntennaRope;
using Gameplay::SnakeActor;

constexpr float Frame = 1.0f / 60.0f;
constexpr float SubStep = 1.0f / 120.0f;

// Lets game time pass; the engine caps a single frame at a third of a second.
void Wait(float seconds) {
  // Steps of a quarter second stay below that cap, so no time is lost: 0.6 s passes as 0.25, 0.25
  // and 0.1. Zero or less passes no time.
  for (; seconds > 0.0f; seconds -= 0.25f) Engine::Time::Advance(std::min(seconds, 0.25f));
}

Vector2 Direction(float degrees) {
  const float r = degrees * Engine::Mathf::Deg2Rad;
  return {std::cos(r), std::sin(r)};
}

float RopeLength(const AntennaRope& rope) {
  float length = 0.0f;
  for (int k = 1; k < AntennaRope::PointCount; ++k) length += Vector2::Distance(rope.Points[k], rope.Points[k - 1]);
  return length;
}

// Ropes stepped by hand against the engine clock, which each test starts at 1 s.
class AntennaRopeTest : public ::testing::Test {
 protected:
  AntennaRopeTest() {
    Engine::Time::Reset();
    Wait(1.0f);
  }

  // Advances the clock by `dt` and steps the rope with that frame time.
  static void Step(AntennaRope& rope, Vector2 root, float heading, float dt, float spacing = 0.06f, bool boosting = false) {
    Engine::Time::Advance(dt);
    rope.Step(root, heading, spacing, boosting, dt);
  }

  // Walks from the root along `backAngle`, adding up rest lengths, and compares each point with
  // the distance reached. RestLength(0) is added too, so it has to be zero for point 0 to sit on
  // the root. The exact zero velocities tell a rope that was just laid out from one that merely
  // happens to hang straight.
  static void ExpectStraight(const AntennaRope& rope, Vector2 root, float backAngle) {
    const Vector2 u = Direction(backAngle);
    float along = 0.0f;
    for (int k = 0; k < AntennaRope::PointCount; ++k) {
      along += rope.RestLength(k);
      EXPECT_NEAR(rope.Points[k].x, root.x + u.x * along, 1e-4f) << "point " << k;
      EXPECT_NEAR(rope.Points[k].y, root.y + u.y * along, 1e-4f) << "point " << k;
      EXPECT_EQ(rope.Velocity(k), Vector2{}) << "point " << k;
    }
  }
};

TEST_F(AntennaRopeTest, FirstStepLaysTheRopeStraightBackwardsAtItsRestLengths) {
  // The expected length is 13.5 spacings, twelve plain links and a last one of 1.5: 0.06 gives
  // 0.81 and 0.12 gives 1.62.
  struct LayoutCase {
    float spacing;
    float heading;
    float length;
  };
  // A snake of scale 1 without a flag (0.06) and with one (0.052).
  const LayoutCase cases[] = {{0.06f, 0.0f, 0.81f}, {0.052f, 0.0f, 0.702f}, {0.06f, 90.0f, 0.81f}, {0.12f, 225.0f, 1.62f}};
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "spacing " << c.spacing << ", heading " << c.heading);
    AntennaRope rope;
    EXPECT_FALSE(rope.IsInitialised());
    const Vector2 root{40.0f, 60.0f};
    rope.Step(root, c.heading, c.spacing, false, Frame);

    EXPECT_TRUE(rope.IsInitialised());
    for (int k = 1; k <= 12; ++k) EXPECT_FLOAT_EQ(rope.RestLength(k), c.spacing);
    EXPECT_FLOAT_EQ(rope.RestLength(13), 1.5f * c.spacing);
    EXPECT_NEAR(RopeLength(rope), c.length, 1e-4f);
    ExpectStraight(rope, root, c.heading + 180.0f);
    EXPECT_EQ(rope.Tip(), rope.Points[13]);
    // Every piece points from the tip side towards the root, i.e. along the heading.
    for (int i = 0; i < AntennaRope::StalkPieces; ++i) {
      // Compared through DeltaAngle because a piece's angle may come out a full turn away from the
      // heading, as 225 and -135 are.
      EXPECT_NEAR(Engine::Mathf::DeltaAngle(c.heading, rope.PieceAngle(i)), 0.0f, 1e-3f) << "piece " << i;
    }
  }
}

TEST_F(AntennaRopeTest, OnlyTheTipIsHeavy) {
  AntennaRope rope;
  for (int k = 0; k < AntennaRope::PointCount; ++k) EXPECT_FLOAT_EQ(rope.InverseMass(k), 1.0f) << "before the first step";

  rope.Step({50, 50}, 0.0f, 0.06f, false, Frame);
  for (int k = 0; k < 13; ++k) EXPECT_FLOAT_EQ(rope.InverseMass(k), 1.0f);
  EXPECT_FLOAT_EQ(rope.InverseMass(13), 1.0f / 3.0f);

  // A mass tuned to nothing is held at 0.01 rather than dividing by zero.
  const float saved = AntennaRope::TipMass;
  // TipMass is static and shared by all ropes, so it is put back straight after the step, before
  // anything is checked. The rope is already laid out here, so this also shows that a later step
  // picks up a changed mass: 1 / 0.01 gives the 100 expected below.
  AntennaRope::TipMass = 0.0f;
  rope.Step({50, 50}, 0.0f, 0.06f, false, Frame);
  AntennaRope::TipMass = saved;
  EXPECT_FLOAT_EQ(rope.InverseMass(13), 100.0f);
}

TEST_F(AntennaRopeTest, MovingRopeKeepsEveryLinkAtItsRestLength) {
  AntennaRope rope;
  Vector2 root{50, 50};
  float heading = 0.0f;
  Step(rope, root, heading, Frame);
  // Ninety frames of 4 degrees make one full circle at 3.2 units a second, with boosting switched
  // every 15 frames, so the links are strained by turning, moving and a changing flutter at once.
  for (int frame = 0; frame < 90; ++frame) {
    heading += 4.0f;
    root += Direction(heading) * (3.2f * Frame);
    Step(rope, root, heading, Frame, 0.06f, frame % 30 < 15);
  }
  EXPECT_EQ(rope.Points[0], root) << "the root is pinned";
  for (int k = 1; k < AntennaRope::PointCount; ++k) {
    EXPECT_NEAR(Vector2::Distance(rope.Points[k], rope.Points[k - 1]), rope.RestLength(k), 1e-5f) << "link " << k;
  }
  EXPECT_GT(rope.Velocity(13).SqrMagnitude(), 0.0f) << "a swaying rope has velocities";
}

// Replays one long frame as frames of exactly one sub-step each: the same root, the same turn
// spread evenly and the same wave phases, so the rope must end where the long frame leaves it.
TEST_F(AntennaRopeTest, LongFramesRunInSubStepsOfAHundredTwentiethAndCatchUpAtMostATenth) {
  struct SubStepCase {
    float frameTime;
    int subSteps;
  };
  // The counts are the frame time times 120: 0.05 s gives 6 and a sixtieth gives 2. 0.3 s is cut
  // to 0.1 s and gives 12, while 0.004 s, shorter than one sub-step, still takes a single step.
  const SubStepCase cases[] = {{0.05f, 6}, {Frame, 2}, {0.3f, 12}, {0.1f, 12}, {0.004f, 1}};
  for (const SubStepCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame time " << c.frameTime);
    const Vector2 root{30.0f, 30.0f};
    const float turn = 30.0f;
    // For 0.3 s, 0.1 s is simulated in 12 steps of 1/120 s; for 0.004 s, `h` is the whole 0.004 s.
    const float caught = std::min(c.frameTime, 0.1f);
    const float h = caught / static_cast<float>(c.subSteps);

    Engine::Time::Reset();
    Wait(1.0f);
    AntennaRope fine;
    fine.Step(root, 0.0f, 0.06f, false, Frame);
    // The time that the long frame skips passes first, so both ropes run their sub-steps at the
    // same clock times and meet the same wave phases. At most 0.2 s is skipped here, too short a
    // pause to make the rope lay itself out again.
    Wait(c.frameTime - caught);
    for (int j = 1; j <= c.subSteps; ++j) Step(fine, root, turn * static_cast<float>(j) / static_cast<float>(c.subSteps), h);
    const float end = Engine::Time::GameTime();

    Engine::Time::Reset();
    Wait(1.0f);
    AntennaRope coarse;
    coarse.Step(root, 0.0f, 0.06f, false, Frame);
    // Advances in one go to the clock time read from the fine run, rather than by the nominal
    // frame time, so rounding in its many small advances does not shift the wave. The longest
    // case, 0.3 s, still fits under the engine's cap for one frame.
    Engine::Time::Advance(end - Engine::Time::GameTime());
    coarse.Step(root, turn, 0.06f, false, c.frameTime);

    for (int k = 0; k < AntennaRope::PointCount; ++k) {
      EXPECT_NEAR(coarse.Points[k].x, fine.Points[k].x, 1e-5f) << "point " << k;
      EXPECT_NEAR(coarse.Points[k].y, fine.Points[k].y, 1e-5f) << "point " << k;
    }
  }
}

TEST_F(AntennaRopeTest, TurnsAcrossTheWrapSwingTheShortWay) {
  struct TurnCase {
    float from;
    float to;
  };
  // The first four pairs are 20 degrees apart the short way and 340 the long way, although their
  // numbers differ by 340. The last crosses 180 without a jump in its numbers.
  const TurnCase cases[] = {{170.0f, -170.0f}, {-170.0f, 170.0f}, {350.0f, 10.0f}, {10.0f, 350.0f}, {179.0f, 181.0f}};
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    const Vector2 root{50, 50};
    AntennaRope rope;
    Step(rope, root, c.from, Frame);
    // A long frame, so the rest direction sweeps through many sub-steps.
    Step(rope, root, c.to, 0.1f);

    // The back angle is kept as heading plus 180 without wrapping: a heading of 350 leaves 530.
    EXPECT_FLOAT_EQ(rope.LastBackAngle(), c.to + 180.0f);
    // The tip stays within the short arc between the old and the new rest directions; swinging
    // the long way round would pull it across to the far side of the root.
    const Vector2 arm = rope.Tip() - root;
    const float tipAngle = std::atan2(arm.y, arm.x) * Engine::Mathf::Rad2Deg;
    const float arc = std::fabs(Engine::Mathf::DeltaAngle(c.from, c.to));
    const float fromStart = std::fabs(Engine::Mathf::DeltaAngle(c.from + 180.0f, tipAngle));
    const float fromEnd = std::fabs(Engine::Mathf::DeltaAngle(c.to + 180.0f, tipAngle));
    // For a direction inside the arc the two distances add up to the arc itself, 20 degrees for
    // 170 to -170. A tip on the far side would be about 170 from both ends, 340 in all. The 2
    // degrees are slack for the sway.
    EXPECT_LE(fromStart + fromEnd, arc + 2.0f) << "tip at " << tipAngle << " degrees";
    // Close to the full length of 0.81, so the rope is stretched out and its tip angle means
    // something.
    EXPECT_GT(arm.Magnitude(), 0.75f);
  }
}

TEST_F(AntennaRopeTest, JumpsAndPausesRelayTheRopeButSmallMovesDoNot) {
  struct GapCase {
    const char* what;
    Vector2 jump;
    float pause;
    bool relaid;
  };
  // The cases bracket the limits: between 2.9 and 3.1 units for a jump, and between 0.45 and 0.6 s
  // for a pause. The diagonal move is only 2.2 on each axis but 3.11 in a straight line, so it is
  // relaid only if the true distance is measured.
  const GapCase cases[] = {
      {"teleported by 5 units", {5.0f, 0.0f}, 0.0f, true},
      {"moved 3.1 units diagonally", {2.2f, 2.2f}, 0.0f, true},
      {"moved 2.9 units", {0.0f, 2.9f}, 0.0f, false},
      {"paused 0.6 s", {0.05f, 0.0f}, 0.6f, true},
      {"paused 0.45 s", {0.05f, 0.0f}, 0.45f, false},
  };
  for (const GapCase& c : cases) {
    SCOPED_TRACE(c.what);
    AntennaRope rope;
    Vector2 root{50, 50};
    float heading = 0.0f;
    Step(rope, root, heading, Frame);
    // Twenty turning frames set the rope swinging, so that afterwards a zero velocity can only
    // come from a new layout.
    for (int frame = 0; frame < 20; ++frame) {
      heading += 3.0f;
      root += Direction(heading) * 0.05f;
      Step(rope, root, heading, Frame);
    }
    // The pause shows in the clock alone, since the step after it is given an ordinary frame time.
    // The gap the rope sees is therefore the pause plus one frame, about 0.47 s for the 0.45 s
    // case.
    Wait(c.pause);
    root += c.jump;
    Step(rope, root, heading, Frame);

    if (c.relaid) {
      ExpectStraight(rope, root, heading + 180.0f);
    } else {
      EXPECT_GT(rope.Velocity(5).SqrMagnitude(), 0.0f) << "still swinging";
    }
    EXPECT_EQ(rope.Points[0], root);
  }
}

TEST_F(AntennaRopeTest, ShiftMovesTheRopeWithoutDisturbingIt) {
  // Two ropes swing identically; one of them is moved by a whole stage width between two frames,
  // as a preview snake is when it wraps around its stage.
  const Vector2 offset{-20.4f, 0.0f};
  AntennaRope still;
  AntennaRope moved;
  Vector2 root{205, 3};
  float heading = 0.0f;
  for (int frame = 0; frame < 30; ++frame) {
    heading = 14.0f * std::sin(0.2f * static_cast<float>(frame));
    root += Direction(heading) * 0.05f;
    // The clock advances once for both ropes. The `Step` helper would advance it for each of them,
    // and the two would swing at different wave phases.
    Engine::Time::Advance(Frame);
    still.Step(root, heading, 0.06f, false, Frame);
    moved.Step(root, heading, 0.06f, false, Frame);
  }
  moved.Shift(offset);
  for (int k = 0; k < AntennaRope::PointCount; ++k) EXPECT_EQ(moved.Points[k], still.Points[k] + offset);

  root += Direction(heading) * 0.05f;
  Engine::Time::Advance(Frame);
  still.Step(root, heading, 0.06f, false, Frame);
  // The root jumps 20.4 units together with the rope. Shift therefore has to move the root that
  // the rope remembers as well as its points, or this step would count as a teleport and lay the
  // rope out again, which the velocity check at the end would catch.
  moved.Step(root + offset, heading, 0.06f, false, Frame);
  for (int k = 0; k < AntennaRope::PointCount; ++k) {
    EXPECT_NEAR(moved.Points[k].x, still.Points[k].x + offset.x, 1e-4f) << "point " << k;
    EXPECT_NEAR(moved.Points[k].y, still.Points[k].y, 1e-4f) << "point " << k;
  }
  EXPECT_GT(moved.Velocity(13).SqrMagnitude(), 0.0f) << "not laid out again";
}

TEST_F(AntennaRopeTest, ResetMakesTheNextStepLayTheRopeOut) {
  AntennaRope rope;
  Vector2 root{50, 50};
  for (int frame = 0; frame < 10; ++frame) {
    root.x += 0.05f;
    Step(rope, root, 20.0f * static_cast<float>(frame), Frame);
  }
  // The root moves only 0.05 units and one frame passes before the next step, so neither a jump
  // nor a pause can cause the new layout; only the reset can.
  rope.Reset();
  EXPECT_FALSE(rope.IsInitialised());
  root.x += 0.05f;
  Step(rope, root, 90.0f, Frame);
  ExpectStraight(rope, root, 270.0f);
}

TEST_F(AntennaRopeTest, BoostingQuickensTheFlutter) {
  // A resting rope waves sideways at the wave's speed: 4 radians a second, 9 while boosting. Over
  // three seconds the tip crosses the rest line about 3.8 and 8.6 times.
  struct FlutterCase {
    bool boosting;
    int minCrossings;
    int maxCrossings;
  };
  const FlutterCase cases[] = {{false, 3, 5}, {true, 8, 10}};
  for (const FlutterCase& c : cases) {
    SCOPED_TRACE(c.boosting ? "boosting" : "cruising");
    AntennaRope rope;
    const Vector2 root{50, 50};
    Step(rope, root, 0.0f, Frame, 0.06f, c.boosting);
    // Half a second passes before counting, so the rope is already waving when the three seconds
    // of 180 frames begin.
    for (int frame = 0; frame < 30; ++frame) Step(rope, root, 0.0f, Frame, 0.06f, c.boosting);
    int crossings = 0;
    // At heading 0 the rest line runs level through the root, so the tip's height above the root
    // is its sideways swing. Each change of sign is one crossing.
    float side = rope.Tip().y - root.y;
    for (int frame = 0; frame < 180; ++frame) {
      Step(rope, root, 0.0f, Frame, 0.06f, c.boosting);
      const float now = rope.Tip().y - root.y;
      if ((now > 0.0f) != (side > 0.0f)) ++crossings;
      side = now;
    }
    EXPECT_GE(crossings, c.minCrossings);
    EXPECT_LE(crossings, c.maxCrossings);
  }
}

// Bare snakes (no template or segment pool) whose drawing steps their antenna.
class AntennaRopeSnakeTest : public ::testing::Test {
 protected:
  AntennaRopeSnakeTest() {
    Engine::Time::Reset();
    Engine::Random::InitState(5);
    Core::GameFlowController::ResetSession();
    SetViewBox(40.0f, 40.0f, 60.0f, 60.0f);
    // 6 by 4 pixels at 10 pixels a unit make a flag of 0.6 by 0.4 units, sizes that the flag
    // drawing test relies on.
    auto texture = std::make_shared<Engine::Texture>("Flag", 6, 4);
    flag = Engine::Sprite::FromTexture(texture, 10.0f);
  }

  // The view bounds are static and outlive the fixture. Left at 40 to 60, they would hide the
  // antennas of bots elsewhere on the map in later tests, so the box is opened wide.
  ~AntennaRopeSnakeTest() override { SetViewBox(-1000.0f, -1000.0f, 1000.0f, 1000.0f); }

  static void SetViewBox(float minX, float minY, float maxX, float maxY) {
    SnakeActor::ViewMinX = minX;
    SnakeActor::ViewMinY = minY;
    SnakeActor::ViewMaxX = maxX;
    SnakeActor::ViewMaxY = maxY;
  }

  // Initialize comes last because it already decides whether the antenna is visible and steps the
  // rope once, using the position, skin and player flag set before it. The view box must be in
  // place by then too.
  SnakeActor& Make(Vector2 at, int score, bool player, int antennaIndex, bool withFlag) {
    auto* snake = scene.CreateObject("Snake")->AddComponent<SnakeActor>();
    snake->HeadPosition = at;
    snake->Score = score;
    snake->IsPlayer = player;
    snake->AntennaIndex = antennaIndex;
    if (withFlag) snake->SetFlag(flag.get());
    snake->Initialize();
    return *snake;
  }

  Engine::Scene scene;
  std::shared_ptr<Engine::Sprite> flag;
};

TEST_F(AntennaRopeSnakeTest, BotsFarFromTheViewHideTheirAntenna) {
  struct VisibilityCase {
    Vector2 head;
    bool player;
    bool visible;
  };
  // Bots count as visible up to 2 units outside the box of 40 to 60, so 61.9 is in and 62.0 is out
  // on the right, and 38.1 is in and 37.9 is out below.
  const VisibilityCase cases[] = {
      {{50.0f, 50.0f}, false, true},
      {{61.9f, 50.0f}, false, true},
      {{62.0f, 50.0f}, false, false},  // on the widened edge is outside
      {{50.0f, 38.1f}, false, true},
      {{50.0f, 37.9f}, false, false},
      {{80.0f, 80.0f}, true, true},  // the player's antenna always counts
  };
  for (const VisibilityCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.player ? "player" : "bot") << " at (" << c.head.x << ", " << c.head.y << ")");
    SnakeActor& snake = Make(c.head, 100, c.player, 3, false);
    EXPECT_EQ(snake.AntennaVisible, c.visible);
    EXPECT_EQ(snake.antennaRope.IsInitialised(), c.visible) << "only a visible antenna is stepped";
  }
}

TEST_F(AntennaRopeSnakeTest, TheRopeHangsFromTheSecondBodySampleAtTheSkinsSpacing) {
  struct SkinCase {
    int antennaIndex;
    bool withFlag;
    float spacingPerScale;
  };
  // A flag needs no antenna index, and it sets the tighter spacing even when the snake has an
  // index as well, as in the last case.
  const SkinCase cases[] = {{5, false, 0.06f}, {0, true, 0.052f}, {7, true, 0.052f}};
  for (const SkinCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "antenna " << c.antennaIndex << (c.withFlag ? " with a flag" : ""));
    SnakeActor& snake = Make({50.0f, 50.0f}, 5000, false, c.antennaIndex, c.withFlag);
    for (int frame = 0; frame < 10; ++frame) {
      Engine::Time::Advance(Frame);
      snake.Tick();
    }
    // The rope has to be stepped after the body path is updated in a tick, or its pinned root
    // would lag behind a moving snake.
    EXPECT_EQ(snake.antennaRope.Points[0], snake.BodyPath[1]);
    EXPECT_FLOAT_EQ(snake.antennaRope.RestLength(3), snake.Scale * c.spacingPerScale);
  }
}

TEST_F(AntennaRopeSnakeTest, SnakesWithoutAnAntennaLeaveTheirRopeAlone) {
  SnakeActor& snake = Make({50.0f, 50.0f}, 100, false, 0, false);
  Engine::Time::Advance(Frame);
  snake.Tick();
  // Visibility follows from the position alone, so it is true even though this skin has nothing to
  // hang.
  EXPECT_TRUE(snake.AntennaVisible);
  EXPECT_FALSE(snake.antennaRope.IsInitialised());
}

TEST_F(AntennaRopeSnakeTest, TranslatingTheSnakeCarriesItsAntennaAlong) {
  SnakeActor& snake = Make({50.0f, 50.0f}, 100, true, 2, false);
  for (int frame = 0; frame < 20; ++frame) {
    Engine::Time::Advance(Frame);
    snake.TargetHeading = 40.0f;
    snake.Tick();
  }
  // A copy by value, so it keeps the points as they were before the move.
  const AntennaRope before = snake.antennaRope;
  snake.Translate(-20.4f, 3.0f);
  for (int k = 0; k < AntennaRope::PointCount; ++k) EXPECT_EQ(snake.antennaRope.Points[k], before.Points[k] + Vector2(-20.4f, 3.0f));

  // A fresh start of the same snake lays its antenna out again.
  snake.Initialize();
  // The rope was swinging after twenty turning frames, so a still tip shows that Initialize laid
  // it out anew instead of carrying on.
  EXPECT_EQ(snake.antennaRope.Velocity(13), Vector2{});
}

// The renderer on a bare scene: tiny generated images stand in for the stalk, the ornaments and
// the flag, and the snakes are bare actors whose ropes are stepped by their own drawing.
class AntennaRopeDrawTest : public AntennaRopeSnakeTest {
 protected:
  AntennaRopeDrawTest() {
    stalkSprite = Tiny("Stalk", 8, 8);
    // Nineteen ornaments cover indices 0 to 18; the test of a missing ornament uses 25, beyond
    // them.
    for (int i = 0; i < 19; ++i) ornaments.push_back(Tiny("Ornament", 8, 8));
    Engine::GameObject* object = scene.CreateObject("AntennaRenderer");
    renderer = object->AddComponent<Gameplay::AntennaRenderer>();
    const Engine::Sprite* stalk = stalkSprite.get();
    renderer->stalkTemplate = [stalk](Engine::Scene& s) { return s.CreateObject("Stalk")->AddComponent<Engine::SpriteRenderer>(stalk); };
    renderer->tipTemplate = [](Engine::Scene& s) { return s.CreateObject("Tip")->AddComponent<Engine::SpriteRenderer>(); };
    for (const auto& ornament : ornaments) renderer->antennaSprites.push_back(ornament.get());
    // Starts the renderer, which makes its pools from the templates, so templates and ornaments
    // have to be set before this.
    scene.StartPending();
  }

  static std::shared_ptr<Engine::Sprite> Tiny(const char* name, int width, int height) {
    return Engine::Sprite::FromTexture(std::make_shared<Engine::Texture>(name, width, height), 16.0f);
  }

  // One whole drawing pass: BeginFrame starts again from the first slot, each snake takes the next
  // free sprites, and EndFrame parks those left over from the pass before. The used counts can
  // still be read afterwards.
  void Draw(std::initializer_list<const SnakeActor*> snakes) {
    renderer->BeginFrame();
    for (const SnakeActor* snake : snakes) renderer->DrawFor(snake);
    renderer->EndFrame();
  }

  Utilities::SpriteRendererPool& Stalks() { return *renderer->StalkPool(); }
  Utilities::SpriteRendererPool& Tips() { return *renderer->TipPool(); }

  static void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
  }

  std::shared_ptr<Engine::Sprite> stalkSprite;
  std::vector<std::shared_ptr<Engine::Sprite>> ornaments;
  Gameplay::AntennaRenderer* renderer = nullptr;
};

TEST_F(AntennaRopeDrawTest, PoolsStartWithTheirFirstCopiesParked) {
  EXPECT_EQ(Stalks().Capacity(), 300);
  EXPECT_EQ(Stalks().CreatedCount(), 100);
  EXPECT_EQ(Tips().Capacity(), 30);
  EXPECT_EQ(Tips().CreatedCount(), 10);
  // Slot 99 is the last of the hundred copies made up front.
  EXPECT_EQ(Stalks().Slot(99)->GetTransform().Position(), Utilities::SpriteRendererPool::HiddenPosition);
}

TEST_F(AntennaRopeDrawTest, AnOrnamentSkinDrawsTwelveStalkPiecesAndItsOrnament) {
  SnakeActor& snake = Make({50.0f, 50.0f}, 2000, false, 5, false);
  snake.AccentColor = {0.2f, 0.5f, 0.95f, 0.8f};
  Draw({&snake});

  const float s = snake.Scale;
  // The accent colour with 0.15 added to each channel and held at 1: 0.2 gives 0.35, 0.5 gives
  // 0.65, and 0.95 would give 1.1 but stops at 1. Alpha stays at 0.8.
  const Color stalk{0.35f, 0.65f, 1.0f, 0.8f};
  const AntennaRope& rope = snake.antennaRope;
  ASSERT_EQ(Stalks().UsedThisFrame(), 12);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(testing::Message() << "piece " << i);
    const Engine::SpriteRenderer& piece = *Stalks().Slot(i);
    EXPECT_EQ(piece.GetTransform().Position(), Engine::Vector3(rope.Points[i]));
    EXPECT_FLOAT_EQ(piece.GetTransform().Rotation(), rope.PieceAngle(i));
    EXPECT_EQ(piece.GetTransform().LocalScale(), Engine::Vector3(0.12f * s, 0.16f * s, 1.0f));
    EXPECT_EQ(piece.SortingOrder, 31000 + i);
    EXPECT_EQ(piece.SpriteSource, stalkSprite.get());
    ExpectColor(piece.Tint, stalk);
  }
  ASSERT_EQ(Tips().UsedThisFrame(), 1);
  const Engine::SpriteRenderer& tip = *Tips().Slot(0);
  EXPECT_EQ(tip.SpriteSource, ornaments[5].get());
  EXPECT_EQ(tip.GetTransform().Position(), Engine::Vector3(rope.Tip()));
  EXPECT_FLOAT_EQ(tip.GetTransform().Rotation(), 0.0f);
  const float size = 0.16f * s * 4.5f;
  EXPECT_EQ(tip.GetTransform().LocalScale(), Engine::Vector3(size, size, size));
  EXPECT_EQ(tip.SortingOrder, 31012);
  // The stalk colour taken 60 percent of the way to opaque white, alpha included: 0.35 + 0.6 x
  // 0.65 = 0.74 and 0.8 + 0.6 x 0.2 = 0.92.
  ExpectColor(tip.Tint, {0.74f, 0.86f, 1.0f, 0.92f});
}

TEST_F(AntennaRopeDrawTest, StalkColourFollowsTheSkin) {
  struct ColourCase {
    const char* what;
    bool withFlag;
    bool patterned;
  };
  const ColourCase cases[] = {
      {"plain skin: the accent colour", false, false},
      {"patterned skin: the first shade colour", false, true},
      {"flag skin: the fixed flag stalk colour", true, true},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.what);
    SnakeActor& snake = Make({50.0f, 50.0f}, 100, false, 4, c.withFlag);
    snake.AccentColor = {0.1f, 0.2f, 0.3f, 0.5f};
    if (c.patterned) snake.AddPatternColor({0.6f, 0.1f, 0.3f, 1.0f});
    const Color base = c.patterned ? snake.PatternShadeColors.front() : snake.AccentColor;
    // The flag is asked first because it wins over a pattern: the last case sets both and still
    // expects the fixed colour, without the 0.15 added to the others.
    const Color expected = c.withFlag ? Color{59.0f / 255.0f, 184.0f / 255.0f, 208.0f / 255.0f, 1.0f}
                                      : Color{base.r + 0.15f, base.g + 0.15f, base.b + 0.15f, base.a};
    Draw({&snake});
    for (int i = 0; i < 12; ++i) ExpectColor(Stalks().Slot(i)->Tint, expected);
  }
}

TEST_F(AntennaRopeDrawTest, AFlagSkinDrawsThickerPiecesAndItsFlagUntinted) {
  SnakeActor& snake = Make({50.0f, 50.0f}, 3000, false, 0, true);
  Draw({&snake});

  const float s = snake.Scale;
  EXPECT_EQ(Stalks().Slot(0)->GetTransform().LocalScale(), Engine::Vector3(0.12f * s * 1.3f, 0.16f * s * 0.85f, 1.0f));
  ASSERT_EQ(Tips().UsedThisFrame(), 1);
  const Engine::SpriteRenderer& tip = *Tips().Slot(0);
  EXPECT_EQ(tip.SpriteSource, flag.get());
  // One above the 31012 of an ornament, and so above all twelve stalk pieces.
  EXPECT_EQ(tip.SortingOrder, 31013);
  EXPECT_EQ(tip.Tint, Color::White());
  EXPECT_EQ(tip.GetTransform().Position(), Engine::Vector3(snake.antennaRope.Tip()));
  // The flag image is 0.6 x 0.4 units: its longer side is scaled to 0.95 x 0.5 x s.
  const float size = 0.95f * 0.5f * s / 0.6f;
  EXPECT_NEAR(tip.GetTransform().LocalScale().x, size, 1e-6f);
  EXPECT_NEAR(tip.GetTransform().LocalScale().y, size, 1e-6f);
}

TEST_F(AntennaRopeDrawTest, HiddenOrBareSnakesDrawNothing) {
  SnakeActor& far = Make({90.0f, 90.0f}, 100, false, 5, false);
  SnakeActor& bare = Make({50.0f, 50.0f}, 100, false, 0, false);
  SnakeActor& missingOrnament = Make({50.0f, 50.0f}, 100, false, 25, false);
  // Three ways to draw nothing: a bot outside the widened view, a skin with neither antenna nor
  // flag, and a null snake, which is skipped.
  Draw({&far, &bare, nullptr});
  EXPECT_EQ(Stalks().UsedThisFrame(), 0);
  EXPECT_EQ(Tips().UsedThisFrame(), 0);

  // An ornament the scene does not have still gets its stalk.
  Draw({&missingOrnament});
  EXPECT_EQ(Stalks().UsedThisFrame(), 12);
  EXPECT_EQ(Tips().UsedThisFrame(), 0);
}

TEST_F(AntennaRopeDrawTest, SnakesTakeConsecutiveSpritesAndLeftoversAreParked) {
  SnakeActor& first = Make({45.0f, 50.0f}, 100, false, 1, false);
  SnakeActor& second = Make({55.0f, 50.0f}, 100, false, 0, true);
  Draw({&first, &second});
  EXPECT_EQ(Stalks().UsedThisFrame(), 24);
  EXPECT_EQ(Tips().UsedThisFrame(), 2);
  // The first snake fills slots 0 to 11, so the second starts at 12. Sorting orders do not run on
  // with the slots but start again at 31000 for each snake.
  EXPECT_EQ(Stalks().Slot(12)->GetTransform().Position(), Engine::Vector3(second.antennaRope.Points[0]));
  EXPECT_EQ(Stalks().Slot(12)->SortingOrder, 31000);
  EXPECT_EQ(Tips().Slot(1)->SpriteSource, flag.get());

  // Drawn alone, the second snake moves down to the first slots, so sprites are not tied to a
  // snake. Slots 12 to 23 and the second tip are left over and must be parked.
  Draw({&second});
  EXPECT_EQ(Stalks().Slot(0)->GetTransform().Position(), Engine::Vector3(second.antennaRope.Points[0]));
  EXPECT_EQ(Tips().Slot(0)->SpriteSource, flag.get()) << "the caller sets the image every time";
  for (int i = 12; i < 24; ++i) EXPECT_EQ(Stalks().Slot(i)->GetTransform().Position(), Utilities::SpriteRendererPool::HiddenPosition);
  EXPECT_EQ(Tips().Slot(1)->GetTransform().Position(), Utilities::SpriteRendererPool::HiddenPosition);
}

TEST(AntennaRopeDrawWithoutTemplatesTest, DrawsNothingAndDoesNotFail) {
  Engine::Scene scene;
  auto* renderer = scene.CreateObject("AntennaRenderer")->AddComponent<Gameplay::AntennaRenderer>();
  scene.StartPending();
  auto* snake = scene.CreateObject("Snake")->AddComponent<SnakeActor>();
  snake->AntennaIndex = 3;
  // Set by hand because this snake is never initialised; a hidden antenna would be skipped before
  // the renderer came to its missing pools.
  snake->AntennaVisible = true;
  renderer->BeginFrame();
  renderer->DrawFor(snake);
  renderer->EndFrame();
  EXPECT_EQ(renderer->StalkPool(), nullptr);
}

}  // namespace
