/*
 * Steps bare snakes by hand and checks the numbers behind them: size by score, boost cost, speed,
 * turning, path and body samples, death at the wall, colours and translation. Make sets a snake's
 * fields and initializes it; Step advances the shared clock and ticks that one snake. A tick turns
 * and moves the head and lays the body samples out along the path it leaves, so a test typically
 * sets fields, steps, and reads the result. Clock, random numbers, session and next id are shared
 * by the process and are set anew for each test.
 */
#include "Gameplay/SnakeActor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Gameplay/ArenaBounds.h"
#include "Core/GameFlowController.h"
#include "Utilities/ColorHsb.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"

namespace {

using Engine::Color;
using Engine::Vector2;
using Gameplay::SnakeActor;

constexpr float Frame = 1.0f / 60.0f;

// Bare snakes (no template, no pool, no pellet field) stepped by hand with a chosen frame time.
class SnakeActorTest : public ::testing::Test {
 protected:
  // The fixed seed makes the curls and hues come out alike in each run.
  SnakeActorTest() {
    Engine::Time::Reset();
    Engine::Random::InitState(11);
    Core::GameFlowController::ResetSession();
    SnakeActor::nextId = 0;
  }

  ~SnakeActorTest() override { Core::GameFlowController::ResetSession(); }

  // Fields come before Initialize, which works out length, scale and body from them and tints the
  // name plate. TargetHeading starts equal to Heading, so a snake runs straight until a test
  // steers it.
  SnakeActor& Make(Vector2 at, float heading, int score, bool player = false) {
    Engine::GameObject* object = scene.CreateObject("Snake");
    auto* snake = object->AddComponent<SnakeActor>();
    snake->NamePlate = object->AddComponent<Engine::TextMesh>();
    snake->HeadPosition = at;
    snake->Heading = snake->TargetHeading = heading;
    snake->Score = score;
    snake->IsPlayer = player;
    snake->Initialize();
    return *snake;
  }

  // The clock moves first because Tick takes its frame time from it. Other snakes are not ticked
  // and stay where they are. A dt of 0 lays the samples out again without moving.
  static void Step(SnakeActor& snake, float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Engine::Time::Advance(dt);
      snake.Tick();
    }
  }

  // Moves straight long enough for the whole body to lie on one line.
  static void Straighten(SnakeActor& snake) { Step(snake, Frame, static_cast<int>(60.0f * (snake.Length / 3.2f + 1.0f))); }

  // Samples stand 0.15 * scale apart, with one more for the head. Length 4 at scale 1.04 gives 4 /
  // 0.156 = 25.6, rounded up to 26, so 27 samples.
  static int SamplesFor(float length, float scale) { return 1 + static_cast<int>(std::ceil(length / (0.15f * scale))); }

  Engine::Scene scene;
};

struct SizeCase {
  int score;
  float playerLength;
  float botLength;
  float scale;
};

TEST_F(SnakeActorTest, SizeFollowsTheScoreBands) {
  // A negative score counts as 0. Scale stops growing at 19500 and length at 43600, so the last
  // two rows agree.
  const SizeCase cases[] = {
      {-5, 2.5f, 2.5f, 1.0f},          {0, 2.5f, 2.5f, 1.0f},          {100, 4.0f, 3.5f, 1.04f},
      {500, 8.2f, 6.3f, 1.2f},         {1000, 11.1f, 8.1f, 1.35f},     {5000, 22.2f, 15.3f, 1.715f},
      {19500, 34.46f, 22.08f, 2.24f},  {43600, 40.1f, 24.9f, 2.24f},   {200000, 40.1f, 24.9f, 2.24f},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.score);
    SnakeActor& player = Make({50, 50}, 0, c.score, true);
    SnakeActor& bot = Make({50, 50}, 0, c.score, false);
    EXPECT_NEAR(player.Length, c.playerLength, 1e-3f);
    EXPECT_NEAR(bot.Length, c.botLength, 1e-3f);
    EXPECT_NEAR(player.Scale, c.scale, 1e-4f);
    EXPECT_EQ(bot.Scale, player.Scale);
  }
  EXPECT_LT(SnakeActor::LengthForScore(43599, true), SnakeActor::LengthForScore(43600, true));
  EXPECT_LT(SnakeActor::ScaleForScore(19499), SnakeActor::ScaleForScore(19500));
}

struct BoostCostCase {
  int score;
  int cost;
};

TEST_F(SnakeActorTest, EachBoostCostIsOnePlusAPointPerThousand) {
  // The cost is 1 + score / 1000 in whole numbers: 1999 pays 2, 2000 pays 3, 5500 pays 6.
  const BoostCostCase cases[] = {{1, 1}, {999, 1}, {1000, 2}, {1999, 2}, {2000, 3}, {5500, 6}};
  for (const BoostCostCase& c : cases) {
    SCOPED_TRACE(c.score);
    SnakeActor& snake = Make({50, 50}, 0, c.score, true);
    snake.TryBoost();
    // Six frames make 0.12 s, just short of 0.125; the seventh reaches 0.14 and pays.
    Step(snake, 0.02f, 6);
    EXPECT_EQ(snake.Score, c.score) << "the first cost comes 0.125 s into the boost";
    Step(snake, 0.02f);
    EXPECT_EQ(snake.Score, c.score - c.cost);
    EXPECT_EQ(snake.Length, SnakeActor::LengthForScore(snake.Score, true));
  }
}

TEST_F(SnakeActorTest, BoostCostsFollowEveryFifteenHundredthsAndTheTimerCarriesOver) {
  SnakeActor& snake = Make({20, 50}, 0, 500);
  snake.TryBoost();
  Step(snake, 0.02f, 7);
  ASSERT_EQ(snake.Score, 499);
  // The next 0.15 s run from the frame that paid: seven frames make 0.14 s, the eighth 0.16.
  // Counted from the exact 0.125 s, the cost would already fall due at 0.275 s, inside these seven
  // frames.
  Step(snake, 0.02f, 7);
  EXPECT_EQ(snake.Score, 499);
  Step(snake, 0.02f);
  EXPECT_EQ(snake.Score, 498);

  // 0.06 s into the next 0.15 s, the boost is released; idle time does not run the timer.
  Step(snake, 0.02f, 3);
  snake.IsBoosting = false;
  Step(snake, 0.02f, 10);
  snake.TryBoost();
  // 0.06 + 4 * 0.02 = 0.14 s is not enough; the fifth frame makes 0.16.
  Step(snake, 0.02f, 4);
  EXPECT_EQ(snake.Score, 498);
  Step(snake, 0.02f);
  EXPECT_EQ(snake.Score, 497);
}

TEST_F(SnakeActorTest, ASnakeBoostingToZeroStopsOnTheNextFrame) {
  SnakeActor& snake = Make({20, 50}, 0, 1);
  snake.TryBoost();
  Step(snake, 0.02f, 7);
  ASSERT_EQ(snake.Score, 0);
  // The cost that empties the score does not end the boost in the same frame. The next tick ends
  // it before moving, which is why that frame covers 3.2 * 0.02 = 0.064 units.
  EXPECT_TRUE(snake.IsBoosting);

  const float x = snake.HeadPosition.x;
  Step(snake, 0.02f);
  EXPECT_FALSE(snake.IsBoosting);
  EXPECT_EQ(snake.Score, 0);
  EXPECT_NEAR(snake.HeadPosition.x - x, 3.2f * 0.02f, 1e-4f) << "the frame it stops it moves at cruise speed";
}

TEST_F(SnakeActorTest, TryBoostWithoutScoreDoesNothingButPreviewsBoostForFree) {
  SnakeActor& broke = Make({20, 50}, 0, 0);
  broke.TryBoost();
  EXPECT_FALSE(broke.IsBoosting);

  SnakeActor& preview = Make({200, 0}, 0, 0, true);
  // Set before TryBoost, which would otherwise refuse a snake with no score.
  preview.IsPreview = true;
  preview.TryBoost();
  ASSERT_TRUE(preview.IsBoosting);
  const float x = preview.HeadPosition.x;
  Step(preview, 0.02f, 20);
  EXPECT_TRUE(preview.IsBoosting);
  EXPECT_EQ(preview.Score, 0);
  EXPECT_NEAR(preview.HeadPosition.x - x, 20 * 0.02f * 7.04f, 1e-3f);
}

TEST_F(SnakeActorTest, SpeedDependsOnBoostOnlyNotOnSize) {
  for (int score : {0, 5000, 40000}) {
    SCOPED_TRACE(score);
    SnakeActor& snake = Make({20, 50}, 90, score);
    float y = snake.HeadPosition.y;
    Step(snake, 0.05f);
    // 3.2 units a second at cruise gives 0.16 in 0.05 s, and 7.04 when boosting gives 0.352.
    EXPECT_NEAR(snake.HeadPosition.y - y, 0.16f, 1e-4f);
    if (score == 0) continue;
    snake.TryBoost();
    y = snake.HeadPosition.y;
    Step(snake, 0.05f);
    EXPECT_NEAR(snake.HeadPosition.y - y, 0.352f, 1e-4f);
  }
}

// `turnRate` is what TurnRate must read after the tick: 500 for a player, 300 * rateScale for a
// bot, and the value set beforehand for a preview.
struct TurnCase {
  const char* name;
  bool player;
  bool preview;
  float rateScale;  // bots
  float previewRate;
  float heading;
  float target;
  float dt;
  float expected;
  float turnRate;
};

TEST_F(SnakeActorTest, TurnsTheShortWayAtTheRateOfItsKind) {
  // A tick turns by at most rate * dt, along the shorter side, and stops at the target. The slow
  // bot goes 150 * 0.1 = 15 degrees from 350 to 365, stored as 5.
  const TurnCase cases[] = {
      {"player through 0", true, false, 1, 0, 350, 10, 0.01f, 355, 500},
      {"player passing 360 wraps", true, false, 1, 0, 358, 10, 0.01f, 3, 500},
      {"player does not overshoot", true, false, 1, 0, 350, 10, 0.1f, 10, 500},
      {"player to a negative target", true, false, 1, 0, 10, -30, 0.01f, 5, 500},
      {"slow bot", false, false, 0.5f, 0, 350, 10, 0.1f, 5, 150},
      {"bot the other way round", false, false, 1, 0, 10, 350, 0.01f, 7, 300},
      {"bot to a target above 360", false, false, 1, 0, 340, 380, 0.05f, 355, 300},
      {"preview at its page's rate", true, true, 1, 100, 350, 10, 0.1f, 0, 100},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.name);
    SnakeActor& snake = Make({50, 50}, c.heading, 0, c.player);
    snake.IsPreview = c.preview;
    snake.TurnRateScale = c.rateScale;
    snake.TurnRate = c.previewRate;
    snake.TargetHeading = c.target;
    Step(snake, c.dt);
    EXPECT_NEAR(snake.Heading, c.expected, 1e-3f);
    EXPECT_GE(snake.Heading, 0.0f);
    EXPECT_LT(snake.Heading, 360.0f);
    EXPECT_EQ(snake.TurnRate, c.turnRate);
  }
}

TEST_F(SnakeActorTest, SteerTowardsSetsTheTurnMultiplierEvenWhenTheTargetIsOnTheHead) {
  SnakeActor& snake = Make({50, 50}, 0, 0, true);
  snake.TargetHeading = 90;
  // A target on the head gives no direction, so TargetHeading stays at 90, yet the multiplier
  // counts: 500 * 2 * 0.01 = 10 degrees.
  snake.SteerTowards(snake.HeadPosition, 2.0f);
  EXPECT_EQ(snake.TargetHeading, 90.0f);
  Step(snake, 0.01f);
  EXPECT_NEAR(snake.Heading, 10.0f, 1e-3f);

  snake.SteerTowards(snake.HeadPosition + Vector2{0, -3}, 1.0f);
  // Straight down comes out as -90 and is not wrapped to 270. With the multiplier back at 1, the
  // heading turns from 10 by 5 degrees.
  EXPECT_NEAR(snake.TargetHeading, -90.0f, 1e-3f);
  Step(snake, 0.01f);
  EXPECT_NEAR(snake.Heading, 5.0f, 1e-3f);
}

TEST_F(SnakeActorTest, StraightMotionAddsNoPathPointsAndSpacesSamplesEvenly) {
  for (int score : {0, 100, 5000}) {
    SCOPED_TRACE(score);
    SnakeActor& snake = Make({10, 50}, 0, score);
    Step(snake, Frame);
    int count = snake.PathPoints().Count;
    for (int i = 0; i < 400; ++i) {
      Step(snake, Frame);
      // Straight frames stretch the newest segment instead of adding a point, and points of the
      // starting curl drop off once the body has passed them, so the count can only fall.
      ASSERT_LE(snake.PathPoints().Count, count);
      count = snake.PathPoints().Count;
    }
    EXPECT_EQ(count, 2) << "a straight run is one segment however long";

    const float spacing = 0.15f * snake.Scale;
    EXPECT_EQ(snake.BodyPath[0], snake.HeadPosition);
    EXPECT_EQ(snake.BodyPathCount, SamplesFor(snake.Length, snake.Scale));
    // Straight distance equals distance along the path here because the run is longer than the
    // body: 400 * 3.2 / 60 = 21.3 units against at most 15.3.
    for (int i = 1; i < snake.BodyPathCount; ++i) {
      EXPECT_NEAR(Vector2::Distance(snake.BodyPath[static_cast<std::size_t>(i)], snake.BodyPath[static_cast<std::size_t>(i - 1)]),
                  spacing, 1e-3f)
          << "sample " << i;
    }
  }
}

TEST_F(SnakeActorTest, WithoutAPendingShrinkTheSampleCountNeverDrops) {
  SnakeActor& snake = Make({10, 50}, 0, 100, true);
  Straighten(snake);
  const int full = snake.BodyPathCount;
  ASSERT_EQ(full, SamplesFor(4.0f, snake.Scale));

  // Short enough for one sample fewer: the body runs on past its length instead.
  snake.Length = 3.85f;
  // 3.85 / 0.156 = 24.7 gives 26 samples where 27 are laid out. Setting Length directly requests
  // no shrink, so the count must hold.
  ASSERT_EQ(SamplesFor(snake.Length, snake.Scale), full - 1);
  Step(snake, Frame, 30);
  EXPECT_EQ(snake.BodyPathCount, full);

  snake.SetShowcaseLength(3.8505f);
  Step(snake, Frame);
  EXPECT_EQ(snake.BodyPathCount, full) << "a change within 0.001 is no change";

  snake.SetShowcaseLength(3.0f);
  Step(snake, Frame);
  EXPECT_EQ(snake.Length, 3.0f);
  EXPECT_EQ(snake.BodyPathCount, SamplesFor(3.0f, snake.Scale));
}

TEST_F(SnakeActorTest, AWindingBodyKeepsItsSampleCountAsItsLengthShrinksWithoutAPendingShrink) {
  SnakeActor& snake = Make({30, 50}, 0, 100, true);
  for (int frame = 0; frame < 400; ++frame) {
    // A zig-zag leaves a corner every few frames, so the body ends inside many different segments.
    snake.TargetHeading = (frame / 7) % 2 == 0 ? 40.0f : -40.0f;
    const int before = snake.BodyPathCount;
    // The first 200 frames lay about 10.7 units of zig-zag, more than the whole body of 4. The
    // next 200 take 200 * 0.005 = 1 off the length.
    if (frame >= 200) snake.Length -= 0.005f;
    Step(snake, Frame);
    if (frame >= 200) {
      ASSERT_GE(snake.BodyPathCount, before) << "frame " << frame;
    }
  }
  // At length 3 the formula gives 21, so a count above 24 shows that the samples were kept.
  EXPECT_GT(snake.BodyPathCount, SamplesFor(snake.Length, snake.Scale) + 3);
}

TEST_F(SnakeActorTest, BoostCostsShortenTheBodyAtOnce) {
  SnakeActor& snake = Make({10, 50}, 0, 100, true);
  Straighten(snake);
  const int before = snake.BodyPathCount;
  snake.TryBoost();
  int frames = 0;
  while (snake.BodyPathCount == before && frames++ < 600) {
    const int score = snake.Score;
    Step(snake, Frame);
    if (snake.Score != score) {
      ASSERT_EQ(snake.BodyPathCount, SamplesFor(snake.Length, snake.Scale)) << "score " << snake.Score;
    }
  }
  EXPECT_EQ(snake.BodyPathCount, before - 1);
  EXPECT_GT(snake.Score, 80);
}

struct ContainsCase {
  Vector2 point;
  float margin;
  bool inside;
};

TEST_F(SnakeActorTest, TheWallIsInclusive) {
  // The arena runs from 0 to 100 on both axes with its edges included. A margin of 1 narrows that
  // to 1-99, edges again included.
  const ContainsCase cases[] = {
      {{0, 50}, 0, true},        {{100, 50}, 0, true},      {{50, 0}, 0, true},         {{50, 100}, 0, true},
      {{100, 100}, 0, true},     {{100.001f, 50}, 0, false}, {{50, 100.001f}, 0, false}, {{-0.001f, 50}, 0, false},
      {{50, -0.001f}, 0, false}, {{1, 99}, 1, true},        {{0.99f, 50}, 1, false},    {{50, 99.01f}, 1, false},
  };
  for (const ContainsCase& c : cases) {
    EXPECT_EQ(Gameplay::ArenaBounds::Contains(c.point, c.margin), c.inside) << c.point.x << ", " << c.point.y << " margin " << c.margin;
  }
  for (int i = 0; i < 200; ++i) {
    const Vector2 p = Gameplay::ArenaBounds::RandomPoint(5);
    ASSERT_TRUE(p.x >= 5 && p.x <= 95 && p.y >= 5 && p.y <= 95);
  }
}

TEST_F(SnakeActorTest, LeavingTheArenaMarksTheSnakeDead) {
  SnakeActor& onTheWall = Make({100, 50}, 90, 0);
  Step(onTheWall, Frame);
  EXPECT_FALSE(onTheWall.IsDead);

  // Starts one cruise frame short of 100.001, so a single step carries it just over the wall.
  SnakeActor& leaving = Make({100.001f - 3.2f * Frame, 50}, 0, 0);
  Step(leaving, Frame);
  EXPECT_GT(leaving.HeadPosition.x, 100.0f);
  EXPECT_TRUE(leaving.IsDead);
}

TEST_F(SnakeActorTest, InitializeHandsOutIdsAndCurlsTheBodyBehindTheHead) {
  SnakeActor::nextId = 7;
  SnakeActor& first = Make({50, 50}, 30, 0);
  SnakeActor& second = Make({50, 50}, 30, 100);
  EXPECT_EQ(first.Id, 7);
  EXPECT_EQ(second.Id, 8);
  EXPECT_EQ(SnakeActor::nextId, 9);

  // Length 3.5: steps of a third while k = -3.5, -3.17, ... stays at or below 0.
  const Utilities::PathPointList& path = second.PathPoints();
  // -3.5 + 10 / 3 = -0.17 is the eleventh and last step; the next would be above 0.
  ASSERT_EQ(path.Count, 11);
  EXPECT_EQ(second.BodyPath[0], path.Newest->Point) << "the first sample is the newest path point";
  EXPECT_NEAR(Vector2::Distance(path.Newest->Point, second.HeadPosition), 1.0f / 3.0f, 1e-4f);

  Vector2 direction = -second.ForwardVector();
  Vector2 from = second.HeadPosition;
  // Walks from the point nearest the head toward the tail. The turns are all positive, 12 to 35
  // degrees, so the body bends one way and curls up.
  for (const Utilities::PathPointNode* node = path.Newest; node; node = node->prev) {
    const Vector2 step = node->Point - from;
    EXPECT_NEAR(step.Magnitude(), 1.0f / 3.0f, 1e-4f);
    // DeltaAngle keeps the difference right where atan2 jumps from 180 to -180.
    const float turn = Engine::Mathf::DeltaAngle(std::atan2(direction.y, direction.x) * Engine::Mathf::Rad2Deg,
                                                 std::atan2(step.y, step.x) * Engine::Mathf::Rad2Deg);
    EXPECT_GE(turn, 12.0f - 1e-3f);
    EXPECT_LE(turn, 35.0f + 1e-3f);
    direction = step;
    from = node->Point;
  }

  Step(second, Frame);
  EXPECT_EQ(second.PathPoints().Newest->Point, second.HeadPosition) << "the first move enters the head into the path";
}

TEST_F(SnakeActorTest, FreshSnakesGetARandomHueOfTheDefaultColour) {
  std::set<std::string> hexes;
  for (int i = 0; i < 8; ++i) {
    SnakeActor& snake = Make({50, 50}, 0, 0);
    const Utilities::ColorHsb base = Utilities::ColorHsb::FromColor(snake.BaseColor);
    const Utilities::ColorHsb accent = Utilities::ColorHsb::FromColor(snake.AccentColor);
    EXPECT_NEAR(base.s, 0.75f, 1e-4f);
    EXPECT_NEAR(base.b, 0.8f, 1e-4f);
    EXPECT_NEAR(accent.s, 0.95f, 1e-4f);
    EXPECT_NEAR(accent.b, 0.8f, 1e-4f);
    // Hue is a circle, so 0.999 and 0.001 are neighbours: -0.998 + 1.5 = 0.502, less 0.5 leaves
    // 0.002.
    EXPECT_NEAR(std::fmod(accent.h - base.h + 1.5f, 1.0f) - 0.5f, 0.0f, 1e-3f);
    EXPECT_EQ(snake.NamePlate->Tint, snake.BaseColor);
    hexes.insert(snake.LeaderboardColorHex);
  }
  EXPECT_GT(hexes.size(), 4u);
}

struct ColourCase {
  Color color;
  const char* hex;
  Color accent;
};

TEST_F(SnakeActorTest, SetBaseColorDerivesAccentAndLeaderboardHex) {
  // The accent adds 0.2 to the saturation and keeps hue and brightness. White's leaderboard colour
  // is 0.4 * 1 + 0.6 * 0.35 = 0.61 per channel, 156 or 9C, while BaseColor keeps the colour as
  // given.
  const ColourCase cases[] = {
      {{1, 0, 0}, "FF0000", {1, 0, 0}},                   // saturation 1.2 comes back clamped
      {{0.2f, 0.4f, 0.6f}, "336699", {0.08f, 0.34f, 0.6f}},
      {{0.8f, 0.6f, 0}, "CC9900", {0.8f, 0.56f, 0}},
      {{0.6f, 0.8f, 0.6f}, "99CC99", {0.44f, 0.8f, 0.44f}},  // light, but luma 0.72 is not blended
      {{1, 1, 1}, "9C9C9C", {1, 0.8f, 0.8f}},             // luma above 0.75: 60 % toward grey 0.35
      {{1, 1, 0}, "9C9C36", {1, 1, 0}},
      {{0.7f, 0.8f, 0.75f}, "7D8782", {0.54f, 0.8f, 0.67f}},
  };
  SnakeActor& snake = Make({50, 50}, 0, 0);
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.hex);
    snake.SetBaseColor(c.color);
    EXPECT_EQ(snake.LeaderboardColorHex, c.hex);
    EXPECT_NEAR(snake.BaseColor.r, c.color.r, 1e-5f);
    EXPECT_NEAR(snake.BaseColor.g, c.color.g, 1e-5f);
    EXPECT_NEAR(snake.BaseColor.b, c.color.b, 1e-5f);
    EXPECT_NEAR(snake.AccentColor.r, c.accent.r, 1e-4f);
    EXPECT_NEAR(snake.AccentColor.g, c.accent.g, 1e-4f);
    EXPECT_NEAR(snake.AccentColor.b, c.accent.b, 1e-4f);
    EXPECT_EQ(snake.NamePlate->Tint, snake.BaseColor);
  }
}

TEST_F(SnakeActorTest, PatternColoursKeepADarkerShadeAlongside) {
  SnakeActor& snake = Make({50, 50}, 0, 0);
  snake.AddPatternColor({1, 0, 0});
  snake.AddPatternColor({0.2f, 0.4f, 0.6f});
  ASSERT_EQ(snake.PatternColors.size(), 2u);
  ASSERT_EQ(snake.PatternShadeColors.size(), 2u);
  EXPECT_EQ(snake.PatternColors[1], (Color{0.2f, 0.4f, 0.6f}));
  // Each shade has the hue and brightness of its colour with 0.2 less saturation: red goes from 1
  // to 0.8, which lifts green and blue to 0.2.
  const Color shades[] = {{1, 0.2f, 0.2f}, {0.32f, 0.46f, 0.6f}};
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(snake.PatternShadeColors[i].r, shades[i].r, 1e-4f);
    EXPECT_NEAR(snake.PatternShadeColors[i].g, shades[i].g, 1e-4f);
    EXPECT_NEAR(snake.PatternShadeColors[i].b, shades[i].b, 1e-4f);
  }
}

TEST_F(SnakeActorTest, TranslateMovesTheWholeSnake) {
  SnakeActor& snake = Make({205, 3}, 0, 100, true);
  snake.IsPreview = true;
  Step(snake, Frame, 5);
  const Vector2 head = snake.HeadPosition;
  // Copied because Translate changes the samples in place, and cut at BodyPathCount, the number of
  // samples in use.
  const std::vector<Vector2> samples(snake.BodyPath.begin(), snake.BodyPath.begin() + snake.BodyPathCount);
  const float nearMinX = snake.NearMinX;

  snake.Translate(-20.4f, 1.0f);

  const Vector2 offset{-20.4f, 1.0f};
  EXPECT_NEAR(snake.HeadPosition.x, head.x - 20.4f, 1e-4f);
  EXPECT_NEAR(snake.PathPoints().Newest->Point.x, head.x - 20.4f, 1e-4f);
  EXPECT_NEAR(snake.NearMinX, nearMinX - 20.4f, 1e-4f);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_NEAR(snake.BodyPath[i].x, (samples[i] + offset).x, 1e-4f);
    EXPECT_NEAR(snake.BodyPath[i].y, (samples[i] + offset).y, 1e-4f);
  }
  // Rebuilds the samples from the path without moving. If Translate had left the path behind,
  // sample 3 would jump back by the offset.
  Step(snake, 0.0f);
  EXPECT_EQ(snake.BodyPathCount, static_cast<int>(samples.size()));
  EXPECT_NEAR(snake.BodyPath[3].x, (samples[3] + offset).x, 1e-4f);
}

}  // namespace
