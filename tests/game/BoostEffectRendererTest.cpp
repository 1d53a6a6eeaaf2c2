/*
 * Checks the pulsing glow and the trailing sparks drawn for boosting snakes. A frame runs in a
 * fixed order: Move advances the clock and the snakes, then BeginFrame, one DrawFor for each drawn
 * snake, and EndFrame on the boost renderer. Two things carry over between frames: the list of
 * live sparks, and for each snake the fraction of a spark still owed. Expected values come from
 * formulas written out in the tests or from replaying the random generator from a saved state.
 */
#include "Gameplay/BoostEffectRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "Art/BasicShapes.h"
#include "Core/GameFlowController.h"
#include "Gameplay/SnakeActor.h"
#include "Gameplay/SnakeSegment.h"
#include "Gameplay/SnakeSegmentPool.h"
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
using Gameplay::BoostEffectRenderer;
using Gameplay::SnakeActor;
using Utilities::SpriteRendererPool;

constexpr float Frame = 1.0f / 60.0f;
constexpr int BodyLayer = 1;

// The tolerance covers rounding, since tests work out the expected colour with float arithmetic of
// their own.
void ExpectColor(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f);
  EXPECT_NEAR(actual.g, expected.g, 1e-5f);
  EXPECT_NEAR(actual.b, expected.b, 1e-5f);
  EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A share of 0 keeps the colour and 1 gives white; a red of 0.2 with a share of 0.45 becomes 0.56.
Color TowardWhite(Color c, float share) { return Color::LerpUnclamped(c, Color::White(), share); }

// Real snakes drawn through the shared segment pool on a bare scene, stepped frame by frame in the
// director's order: segments released, snakes ticked, positions applied, then the boost effects.
// The snakes are previews, so they boost for free and drop nothing. The glow is the game's own.
class BoostEffectRendererTest : public ::testing::Test {
 protected:
  BoostEffectRendererTest() {
    // The clock, the random generator, the session and the id counter are shared by the whole
    // process. Setting them here gives each test the same start whichever tests ran before it.
    Engine::Time::Reset();
    Engine::Random::InitState(99);
    Core::GameFlowController::ResetSession();
    SnakeActor::nextId = 0;
    const Engine::Sprite* body = segmentSprite.get();
    auto factory = [body](Engine::Scene& s) {
      Engine::GameObject* object = s.CreateObject("s");
      auto* segment = object->AddComponent<Gameplay::SnakeSegment>();
      segment->bodyRenderer = object->AddComponent<Engine::SpriteRenderer>(body);
      return segment;
    };
    pool = scene.CreateObject("SnakeSegmentPool")->AddComponent<Gameplay::SnakeSegmentPool>(factory, body, false);
  }

  // The view box is static, so a test that narrows it would otherwise hide segments in later
  // tests. Doing this in the destructor also covers a test that stops early on a failed assertion.
  ~BoostEffectRendererTest() override { SetViewBox(-1000.0f, -1000.0f, 1000.0f, 1000.0f); }

  static void SetViewBox(float minX, float minY, float maxX, float maxY) {
    SnakeActor::ViewMinX = minX;
    SnakeActor::ViewMinY = minY;
    SnakeActor::ViewMaxX = maxX;
    SnakeActor::ViewMaxY = maxY;
  }

  // A snake heading along +x whose body already lies straight behind its head.
  SnakeActor* Make(Vector2 at, int score) {
    auto* snake = scene.CreateObject("Snake")->AddComponent<SnakeActor>();
    snake->segmentPool = pool;
    snake->IsPlayer = snake->IsPreview = true;
    snake->HeadPosition = at;
    snake->Score = score;
    snake->Initialize();
    // Being in this list is what makes Move tick the snake.
    snakes.push_back(snake);
    return snake;
  }

  void Straighten() {
    // 150 frames are 2.5 seconds. The draw list is empty, so no glow, spark or carry builds up
    // before the test proper begins.
    for (int i = 0; i < 150; ++i) Step(Frame, {});
  }

  // Moves every snake one frame; the boost renderer draws `drawn` (the director's draw list).
  void Step(float dt, std::initializer_list<const SnakeActor*> drawn) {
    Move(dt);
    boost.BeginFrame();
    for (const SnakeActor* snake : drawn) boost.DrawFor(snake);
    boost.EndFrame();
  }

  // Kept apart from Step so that a test can look at the sparks between DrawFor and EndFrame,
  // before they are aged.
  void Move(float dt) {
    Engine::Time::Advance(dt);
    pool->BeginFrame();
    // Two loops, so that every snake has given its segments back before the first one ticks.
    for (SnakeActor* snake : snakes) snake->ReleaseSegments();
    for (SnakeActor* snake : snakes) snake->Tick();
    pool->ApplyPositions();
  }

  // The index counts drawn segments from the head. It must stay below Segments().size(), which
  // shrinks when the view box hides part of the body.
  static Vector2 SegmentAt(const SnakeActor& snake, int index) {
    return snake.Segments()[static_cast<std::size_t>(index)]->GetTransform().Position().XY();
  }

  // 8 pixels at 8 pixels per unit make a sprite one unit wide.
  std::shared_ptr<Engine::Sprite> segmentSprite = Engine::Sprite::FromTexture(std::make_shared<Engine::Texture>("Segment", 8, 8), 8.0f);
  Engine::Scene scene;
  Gameplay::SnakeSegmentPool* pool = nullptr;
  std::vector<SnakeActor*> snakes;
  const Engine::Sprite* glow = Art::BasicShapes::Get().Glow;
  // Members are initialised in the order of their declaration, so this must stay below the scene
  // and the glow that it is built from.
  BoostEffectRenderer boost{scene, glow, BodyLayer};
};

TEST_F(BoostEffectRendererTest, TheGlowSpriteIsASoftWhiteDiscMadeInCode) {
  const Engine::Sprite& sprite = *glow;
  const Engine::Texture& texture = sprite.GetTexture();
  ASSERT_EQ(texture.Width(), 64);
  ASSERT_EQ(texture.Height(), 64);
  EXPECT_EQ(texture.Wrap, Engine::WrapMode::Clamp);
  EXPECT_EQ(sprite.Size(), Vector2(1.0f, 1.0f));
  EXPECT_EQ(sprite.Pivot(), Vector2(0.5f, 0.5f));

  // Byte 3 of each four-byte pixel is its alpha.
  auto alpha = [&](int row, int column) { return static_cast<int>(texture.Pixels()[(row * 64 + column) * 4 + 3]); };
  struct PixelCase {
    int row;
    int column;
    int alpha;
  };
  // The alpha is the whole part of the smoothstep times 255 (1.84 at (10, 10) gives 1, not 2).
  const PixelCase pixels[] = {{32, 32, 254}, {32, 48, 121}, {20, 40, 147}, {10, 10, 1}, {0, 32, 0}, {0, 0, 0}, {63, 63, 0}};
  // Worked through for (32, 48): its centre is 0.5 rows and 16.5 columns from the middle, about
  // 16.51 pixels or 0.516 of the 32-pixel radius. With t = 0.484, t * t * (3 - 2t) is 0.476, and
  // times 255 that is 121.4, cut to 121.
  for (const PixelCase& p : pixels) EXPECT_EQ(alpha(p.row, p.column), p.alpha) << "pixel (" << p.row << ", " << p.column << ")";
  for (int i = 0; i < 64 * 64; ++i) {
    ASSERT_EQ(texture.Pixels()[i * 4], 255);
    ASSERT_EQ(texture.Pixels()[i * 4 + 1], 255);
    ASSERT_EQ(texture.Pixels()[i * 4 + 2], 255);
  }
  // Starts at 33 so that the first comparison is with column 32, the brightest one on this side of
  // the centre.
  for (int column = 33; column < 64; ++column) EXPECT_LE(alpha(32, column), alpha(32, column - 1)) << "fades outwards";
}

TEST_F(BoostEffectRendererTest, GlowAndSparkCopiesComeFromTwoTemplatesMadeUpFront) {
  EXPECT_EQ(boost.GlowPool().Capacity(), 200);
  EXPECT_EQ(boost.GlowPool().CreatedCount(), 200);
  EXPECT_EQ(boost.SparkPool().Capacity(), 400);
  EXPECT_EQ(boost.SparkPool().CreatedCount(), 400);

  SnakeActor* snake = Make({50, 50}, 100);
  snake->IsBoosting = true;
  // At 55 sparks a second, 0.05 s owes 2.75, so one step is enough to put both pools to use.
  Step(0.05f, {snake});
  ASSERT_GT(boost.GlowPool().UsedThisFrame(), 0);
  ASSERT_GT(boost.SparkPool().UsedThisFrame(), 0);
  EXPECT_EQ(boost.GlowPool().CreatedCount(), 200) << "boosting takes copies already made";
  EXPECT_EQ(boost.SparkPool().CreatedCount(), 400);
  struct TemplateCase {
    const Engine::SpriteRenderer* copy;
    const char* name;
    int order;
  };
  // Sparks have the higher sorting order, 650 against 600, which puts them in front of the glow
  // within the same layer.
  const TemplateCase cases[] = {{boost.GlowPool().Slot(0), "BoostFxTemplate", 600}, {boost.SparkPool().Slot(0), "BoostSparkTemplate", 650}};
  for (const TemplateCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.copy->GetGameObject().Name(), c.name);
    EXPECT_EQ(c.copy->SortingOrder, c.order);
    EXPECT_EQ(c.copy->SortingLayer, BodyLayer);
    EXPECT_EQ(c.copy->SpriteSource, glow);
  }
}

TEST_F(BoostEffectRendererTest, OnlyBoostingSnakesWithTwoDrawnSegmentsGlow) {
  SnakeActor* snake = Make({50, 50}, 100);
  Straighten();
  struct SkipCase {
    const char* what;
    bool boosting;
    bool onlyHeadInView;
    bool null;
  };
  const SkipCase cases[] = {
      {"not boosting", false, false, false},
      {"only its head sample drawn", true, true, false},
      {"no snake", true, false, true},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.what);
    snake->IsBoosting = c.boosting;
    // The head moves 0.117 units this frame; its neighbour sample stays 0.15 behind it.
    const float x = snake->HeadPosition.x;
    // The left edge of the box falls between the two samples: the head lands at x + 0.117, inside,
    // and its neighbour at x - 0.033, outside. One drawn segment gives no direction for a trail.
    if (c.onlyHeadInView) SetViewBox(x + 0.05f, 49.9f, x + 1.0f, 50.1f);
    Step(Frame, {c.null ? nullptr : snake});
    // Opened again at once so that the next case steps with the full body. The segments just drawn
    // are not affected until the next Move.
    SetViewBox(-1000.0f, -1000.0f, 1000.0f, 1000.0f);
    if (c.onlyHeadInView) {
      EXPECT_EQ(snake->Segments().size(), 1u);
    }
    EXPECT_EQ(boost.GlowPool().UsedThisFrame(), 0);
    EXPECT_TRUE(boost.Sparks().empty());
    // A skipped snake must not save up sparks either, or it would release them in a burst once it
    // is drawn again.
    EXPECT_EQ(boost.EmitCarry(snake->Id), 0.0f);
  }
}

TEST_F(BoostEffectRendererTest, HaloPulsesAlongEverySecondSegmentAndTheHeadFlickers) {
  SnakeActor* snake = Make({50, 50}, 300);
  snake->BaseColor = {0.2f, 0.4f, 0.0f, 0.8f};
  Straighten();
  snake->IsBoosting = true;
  Step(Frame, {snake});

  const int n = static_cast<int>(snake->Segments().size());
  ASSERT_GE(n, 10);
  // Halos sit on samples 0, 2, 4 and so on, rounded up: 10 samples give 5 halos and 11 give 6. One
  // more glow is used for the head.
  const int halos = (n + 1) / 2;
  ASSERT_EQ(boost.GlowPool().UsedThisFrame(), halos + 1);
  const float t = Engine::Time::GameTime();
  const float s = snake->Scale * 0.5f;
  const Color a = TowardWhite(snake->BaseColor, 0.45f);
  for (int h = 0; h < halos; ++h) {
    SCOPED_TRACE(testing::Message() << "halo on segment " << 2 * h);
    const Engine::SpriteRenderer& glow = *boost.GlowPool().Slot(h);
    const float i = static_cast<float>(2 * h);
    // The pulse runs between 0.3 and 1. Subtracting 0.45 for each sample delays it along the body,
    // so the bright crest travels from head to tail.
    const float p = std::sin(16.0f * t - 0.45f * i) * 0.35f + 0.65f;
    // Runs from 0 at the head to 1 at the last sample. The size factor falls with it from 2.3 to
    // about 1.7, and the alpha factor from 0.55 to 0.25.
    const float f = i / static_cast<float>(n - 1);
    const float size = s * (2.3f - 0.5999999f * f) * (0.92f + 0.08f * p);
    EXPECT_EQ(glow.GetTransform().Position().XY(), SegmentAt(*snake, 2 * h));
    EXPECT_NEAR(glow.GetTransform().LocalScale().x, size, 1e-5f);
    EXPECT_NEAR(glow.GetTransform().LocalScale().y, size, 1e-5f);
    ExpectColor(glow.Tint, {a.r, a.g, a.b, p * (0.55f - 0.3f * f)});
  }
  // The head glow is taken after the halos, so it sits in the slot that follows them.
  const Engine::SpriteRenderer& head = *boost.GlowPool().Slot(halos);
  EXPECT_EQ(head.GetTransform().Position().XY(), snake->HeadPosition);
  EXPECT_NEAR(head.GetTransform().LocalScale().x, s * (2.9f + 0.25f * std::sin(22.0f * t)), 1e-5f);
  // The halo colour moved another 0.4 of the way to white: red goes from 0.2 to 0.56 and then to
  // 0.56 + 0.44 * 0.4 = 0.736.
  ExpectColor(head.Tint, {0.736f, 0.802f, 0.67f, 0.6f});

  // A frame without the boost parks all of them.
  snake->IsBoosting = false;
  Step(Frame, {snake});
  // The bound is inclusive because slot `halos` held the head glow.
  for (int g = 0; g <= halos; ++g) EXPECT_EQ(boost.GlowPool().Slot(g)->GetTransform().Position(), SpriteRendererPool::HiddenPosition);
}

TEST_F(BoostEffectRendererTest, BoostingEmitsFiftyFiveSparksASecond) {
  SnakeActor* snake = Make({50, 50}, 100);
  Straighten();
  snake->IsBoosting = true;
  int emitted = 0;
  for (int frame = 1; frame <= 60; ++frame) {
    Move(Frame);
    boost.BeginFrame();
    const std::size_t before = boost.Sparks().size();
    boost.DrawFor(snake);
    // Counted around DrawFor alone, so sparks that expire elsewhere in the frame do not lower the
    // total.
    emitted += static_cast<int>(boost.Sparks().size() - before);
    boost.EndFrame();
    if (frame == 1) {
      EXPECT_EQ(emitted, 0);
      // One frame owes 55 / 60 = 0.9167 of a spark, less than a whole one, so it is carried and
      // nothing is emitted.
      EXPECT_NEAR(boost.EmitCarry(snake->Id), 0.9167f, 1e-4f);
    }
    if (frame == 6) {
      // Six frames owe 5.5 sparks: five have been emitted and half a spark is carried.
      EXPECT_EQ(emitted, 5);
      EXPECT_NEAR(boost.EmitCarry(snake->Id), 0.5f, 1e-4f);
    }
  }
  // Sixty float additions can end just under 55, so the last spark may fall into the next frame.
  EXPECT_NEAR(emitted, 55, 1);
  EXPECT_LE(boost.Sparks().size(), 31u) << "no spark lives longer than half a second";
}

TEST_F(BoostEffectRendererTest, SparksFollowTheRandomDrawsInOrder) {
  SnakeActor* snake = Make({50, 50}, 2000);
  snake->BaseColor = {0.1f, 0.3f, 0.9f, 1.0f};
  Straighten();
  snake->IsBoosting = true;
  Move(0.3f);
  boost.BeginFrame();
  // Saved right before DrawFor, so the replay below covers the draws of this one call and no
  // others.
  const Engine::Random::State seed = Engine::Random::GetState();
  boost.DrawFor(snake);
  const Engine::Random::State after = Engine::Random::GetState();
  const std::vector<BoostEffectRenderer::Spark> sparks = boost.Sparks();
  ASSERT_EQ(sparks.size(), 16u) << "0.3 s owes 16.5 sparks";

  const int n = static_cast<int>(snake->Segments().size());
  const Vector2 e = SegmentAt(*snake, n - 1);
  // The direction is taken across two sample gaps, from the third-last segment to the last, and
  // points away from the body.
  const Vector2 back = e - SegmentAt(*snake, n - 3);
  const Vector2 d = back / back.Magnitude();
  // The backward direction turned by a quarter turn, used for the sideways offset and the sideways
  // speed.
  const Vector2 w{-d.y, d.x};
  const float s = snake->Scale * 0.5f;
  const Color a = TowardWhite(snake->BaseColor, 0.45f);
  Engine::Random::SetState(seed);
  int whites = 0;
  for (std::size_t i = 0; i < sparks.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "spark " << i);
    // The order of these calls is part of what is tested. Swapping two of them, or adding one,
    // would shift the numbers for this spark and all later ones.
    const float o = Engine::Random::Range(-0.4f, 0.4f);
    const float v = Engine::Random::Range(2.5f, 5.0f);
    const float q = Engine::Random::Range(-1.2f, 1.2f);
    const float life = Engine::Random::Range(0.25f, 0.5f);
    const float z = Engine::Random::Range(0.45f, 0.85f);
    const bool white = Engine::Random::Value() < 0.35f;
    // The last draw happens only for coloured sparks: a white one uses six draws and a coloured
    // one seven. The blend stops at half, so the warm tone never fully replaces the snake's own
    // colour.
    const Color color = white ? Color::White() : Color::LerpUnclamped(a, {1.0f, 0.85f, 0.3f, 1.0f}, Engine::Random::Value() * 0.5f);
    whites += white ? 1 : 0;
    ExpectNear(sparks[i].Position, e + w * s * o);
    ExpectNear(sparks[i].Velocity, d * v * std::sqrt(snake->Scale) + w * q);
    EXPECT_FLOAT_EQ(sparks[i].Life, life);
    EXPECT_FLOAT_EQ(sparks[i].Size, s * z);
    EXPECT_EQ(sparks[i].Age, 0.0f);
    ExpectColor(sparks[i].Color, color);
  }
  EXPECT_GT(whites, 0);
  EXPECT_LT(whites, 16) << "both kinds of spark were drawn";
  const Engine::Random::State replayed = Engine::Random::GetState();
  // Equal end states show that DrawFor took exactly as many numbers as the replay.
  EXPECT_EQ(replayed.s0, after.s0) << "no other draws";
  EXPECT_EQ(replayed.s1, after.s1);
  EXPECT_GT(Vector2::Dot(sparks[0].Velocity, back), 0.0f) << "sparks leave backwards, away from the head";
  boost.EndFrame();
}

TEST_F(BoostEffectRendererTest, ASparkDriftsShrinksAndFadesUntilItsLifeIsUp) {
  SnakeActor* snake = Make({50, 50}, 100);
  Straighten();
  snake->IsBoosting = true;
  Step(0.02f, {snake});
  ASSERT_EQ(boost.Sparks().size(), 1u) << "0.02 s owes 1.1 sparks";
  snake->IsBoosting = false;

  // A copy, because the list changes on each step and the previous values are needed for
  // comparison.
  BoostEffectRenderer::Spark last = boost.Sparks()[0];
  const float life = last.Life;
  // The exponential ties damping to elapsed time and not to the number of frames; a 0.02 s step
  // keeps about 92.3% of the speed.
  const float damping = std::exp(-4.0f * 0.02f);
  // Starts at one step and not at 0, because EndFrame already aged the spark in the frame that
  // emitted it.
  float age = 0.02f;
  int frames = 0;
  while (!boost.Sparks().empty()) {
    // Ends the loop if a spark never expires.
    ASSERT_LT(++frames, 40);
    Step(0.02f, {snake});
    age += 0.02f;
    if (age >= life) {
      EXPECT_TRUE(boost.Sparks().empty()) << "removed in the frame its age reaches its life";
      EXPECT_EQ(boost.SparkPool().Slot(0)->GetTransform().Position(), SpriteRendererPool::HiddenPosition);
      break;
    }
    ASSERT_EQ(boost.Sparks().size(), 1u);
    const BoostEffectRenderer::Spark& now = boost.Sparks()[0];
    // The spark moves with the speed from before this step's damping.
    ExpectNear(now.Position, last.Position + last.Velocity * 0.02f);
    ExpectNear(now.Velocity, last.Velocity * damping);
    const float fraction = now.Age / now.Life;
    const Engine::SpriteRenderer& sprite = *boost.SparkPool().Slot(0);
    EXPECT_EQ(sprite.GetTransform().Position().XY(), now.Position);
    // At half its life a spark is drawn at 0.6 of its size with an alpha of 0.75, so it shrinks
    // evenly but fades mostly towards the end.
    EXPECT_NEAR(sprite.GetTransform().LocalScale().x, now.Size * (1.0f - 0.8f * fraction), 1e-6f);
    ExpectColor(sprite.Tint, {now.Color.r, now.Color.g, now.Color.b, 1.0f - fraction * fraction});
    EXPECT_EQ(sprite.SortingOrder, 650);
    last = now;
  }
  // After n more frames the age is 0.02 * (n + 1). A life of 0.25 s thus ends at n = 12, and one
  // of 0.5 s at n = 24, with one frame spare for rounding.
  EXPECT_GE(frames, 12);
  EXPECT_LE(frames, 25);
}

TEST_F(BoostEffectRendererTest, AtFourHundredSparksTheOwedOnesWaitForRoom) {
  SnakeActor* snake = Make({50, 50}, 100);
  Straighten();
  snake->IsBoosting = true;
  // As many draws in one 0.2 s frame as a crowd of boosting snakes would make: 40 x 11 owed.
  Move(0.2f);
  boost.BeginFrame();
  for (int i = 0; i < 40; ++i) boost.DrawFor(snake);
  EXPECT_EQ(boost.Sparks().size(), 400u);
  // Each draw owes 0.2 * 55 = 11 sparks, 440 in all. 400 fit, and the other 40 stay owed instead
  // of being lost.
  EXPECT_NEAR(boost.EmitCarry(snake->Id), 40.0f, 1e-3f);
  EXPECT_GT(boost.GlowPool().Capacity(), 200) << "the glow pool doubled for the crowd";
  boost.EndFrame();
  EXPECT_EQ(boost.SparkPool().UsedThisFrame(), 400) << "none expires within 0.25 s";

  Step(0.2f, {snake});
  // The old sparks expire in EndFrame, after DrawFor has found the list full, so this frame's 11
  // are simply added to the 40.
  EXPECT_NEAR(boost.EmitCarry(snake->Id), 51.0f, 1e-3f) << "the list was full, so the carry grew";
  const int live = static_cast<int>(boost.Sparks().size());
  ASSERT_LT(live, 400) << "sparks older than their life expired";

  Move(0.2f);
  boost.BeginFrame();
  boost.DrawFor(snake);
  const int added = static_cast<int>(boost.Sparks().size()) - live;
  // The third frame owes 51 + 11 = 62. It emits as many as there is room for and carries the rest.
  EXPECT_EQ(added, std::min(400 - live, 62));
  EXPECT_NEAR(boost.EmitCarry(snake->Id), 62.0f - static_cast<float>(added), 1e-3f);
  boost.EndFrame();
}

TEST_F(BoostEffectRendererTest, ASnakeThatStopsBoostingLosesItsCarryButNotItsSparks) {
  SnakeActor* stopping = Make({50, 40}, 100);
  SnakeActor* going = Make({50, 60}, 100);
  Straighten();
  stopping->IsBoosting = going->IsBoosting = true;
  Step(0.05f, {stopping, going});
  // Each snake owes 2.75 sparks, emits two and carries 0.75, which makes four sparks in the shared
  // list.
  EXPECT_NEAR(boost.EmitCarry(stopping->Id), 0.75f, 1e-4f);
  EXPECT_NEAR(boost.EmitCarry(going->Id), 0.75f, 1e-4f);
  ASSERT_EQ(boost.Sparks().size(), 4u);

  stopping->IsBoosting = false;
  Step(0.05f, {stopping, going});
  EXPECT_EQ(boost.EmitCarry(stopping->Id), 0.0f) << "dropped in the first frame it is not drawn boosting";
  // 0.75 + 2.75 = 3.5: three more sparks and half a one carried. With the four from before that
  // makes seven, all at most 0.1 s old and so well short of the shortest life.
  EXPECT_NEAR(boost.EmitCarry(going->Id), 0.5f, 1e-4f);
  EXPECT_EQ(boost.Sparks().size(), 7u) << "the stopped snake's sparks live on";
  EXPECT_EQ(boost.SparkPool().UsedThisFrame(), 7);

  // Boosting again starts from nothing owed.
  stopping->IsBoosting = true;
  Step(Frame, {stopping, going});
  // Had the old 0.75 been kept, the snake would owe 1.667, emit one spark and carry 0.667 instead.
  EXPECT_NEAR(boost.EmitCarry(stopping->Id), 55.0f / 60.0f, 1e-4f);
}

}  // namespace
