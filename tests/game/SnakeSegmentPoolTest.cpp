/*
 * Checks the pool that lends body segments to snakes: which segments are handed out, where they
 * and their shadows stand, how they are coloured, and when shadows are given up. The set-up test
 * builds a whole scene per case from a memory size, a remote switch and a scene flag. The other
 * tests run frames in a shared arena, mostly on a bot frozen by a time scale of 0, and then
 * compare the bot's segments with its body samples. The slow-frame tests set the backend's frame
 * length first and then run for a number of seconds.
 */
#include "Gameplay/SnakeSegmentPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Art/BasicShapes.h"
#include "ArenaFixture.h"
#include "RemoteConfigFixture.h"
#include "Gameplay/SnakeSegment.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using Core::GameFlowController;
using Core::GameState;
using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Gameplay::SnakeActor;
using Gameplay::SnakeSegment;
using Gameplay::SnakeSegmentPool;

// The comparison is exact, so an idle segment has to be put at ParkPosition itself, not merely
// moved out of view.
bool Parked(const SnakeSegment* segment) { return segment->GetTransform().Position() == SnakeSegmentPool::ParkPosition; }

void ExpectColor(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f);
  EXPECT_NEAR(actual.g, expected.g, 1e-5f);
  EXPECT_NEAR(actual.b, expected.b, 1e-5f);
  EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

// Moves each channel 35 % of the way to 1, so 0.2 becomes 0.2 + 0.8 * 0.35 = 0.48 and a full
// channel, such as an opaque alpha, stays as it is.
Color Brightened(Color c) {
  return {c.r + (1 - c.r) * 0.35f, c.g + (1 - c.g) * 0.35f, c.b + (1 - c.b) * 0.35f, c.a + (1 - c.a) * 0.35f};
}

struct MemoryCase {
  int megabytes;
  const char* remoteSwitch;  // null: the server sent none
  bool sceneAllows;
  bool shadows;
};

class SnakeSegmentPoolSetUpTest : public RemoteConfigFixture {};

TEST_F(SnakeSegmentPoolSetUpTest, ShadowsNeedEnoughMemoryAndTheRemoteSwitch) {
  // Without a switch the limit is 2500 MB, inclusive. A switch outranks memory: "true" gives
  // shadows even at 0 MB, while "false" and "0" remove them at 8192 MB. Unknown text does not turn
  // them off, and a scene that disallows shadows gets none despite ample memory.
  const MemoryCase cases[] = {{2499, nullptr, true, false}, {2500, nullptr, true, true}, {0, "true", true, true},
                              {8192, "false", true, false}, {8192, "0", true, false},   {8192, "garbage", true, true},
                              {8192, nullptr, false, false}};
  for (const MemoryCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.megabytes << " MB, remote " << (c.remoteSwitch ? c.remoteSwitch : "none")
                                    << ", scene " << c.sceneAllows);
    // Clearing first keeps the previous case's switch from leaking into a case that has none.
    Remote->Clear();
    if (c.remoteSwitch) Remote->Set(SnakeSegmentPool::KeySnakeShadows, c.remoteSwitch);
    Engine::Application::SetSystemMemorySizeMB(c.megabytes);
    Engine::Runtime runtime(std::make_unique<Engine::HeadlessBackend>());
    const Scenes::MainScene arena = Scenes::MainScene::Build(runtime.GetScene(), {c.sceneAllows, 6.0f});
    const SnakeSegmentPool& pool = *arena.SegmentPool;

    EXPECT_EQ(pool.ShadowsOn(), c.shadows);
    ASSERT_EQ(pool.Segments().size(), 500u);
    for (std::size_t k = 0; k < pool.Segments().size(); ++k) {
      const SnakeSegment* segment = pool.Segments()[k];
      // Orders run from 29000 down to 28501 for the 500 segments, so every body draws above every
      // shadow, which all share order 120 in the same layer.
      ASSERT_EQ(segment->bodyRenderer->SortingOrder, 29000 - static_cast<int>(k)) << "earlier segments draw above later ones";
      ASSERT_TRUE(Parked(segment));
      ASSERT_EQ(segment->GetGameObject().Name(), "s");
      ASSERT_EQ(segment->shadowRenderer != nullptr, c.shadows);
      if (!c.shadows) continue;
      const Engine::SpriteRenderer& shadow = *segment->shadowRenderer;
      ASSERT_EQ(shadow.SortingOrder, 120);
      ASSERT_EQ(shadow.SortingLayer, segment->bodyRenderer->SortingLayer);
      ASSERT_EQ(shadow.Tint, SnakeSegmentPool::ShadowColor);
      ASSERT_EQ(shadow.SpriteSource, Art::BasicShapes::Get().Shadow);
      ASSERT_EQ(shadow.GetGameObject().Name(), "Shadow");
      ASSERT_NEAR(shadow.GetTransform().LocalScale().x, 1.3f, 1e-5f);
    }
  }
  // The memory size is process-wide, so it is left at a value above the 2500 MB limit for the
  // tests that follow.
  Engine::Application::SetSystemMemorySizeMB(4096);
}

class SnakeSegmentPoolTest : public ArenaFixture {
 protected:
  SnakeSegmentPool& Pool() { return *arena.SegmentPool; }

  // The cast is unchecked and relies on the fixture running on the headless backend.
  Engine::HeadlessBackend& Backend() { return static_cast<Engine::HeadlessBackend&>(runtime->GetBackend()); }

  // A bot that has run straight for a second, with no time passing from here on.
  SnakeActor* StillBot(Vector2 at, int score = 100) {
    LookAt(at);
    SnakeActor* bot = AddBot(at - Vector2{3.2f, 0}, 0, score);
    // A bot that cannot turn keeps heading 0, so its body lies in a straight line behind the head.
    bot->TurnRateScale = 0;
    Frames(60);
    Engine::Time::SetTimeScale(0);
    // The bot has moved since the first LookAt, so the view is centred on its head again, and one
    // more frame hands out segments for that view.
    LookAt(bot->HeadPosition);
    Frames(1);
    return bot;
  }

  // Uses the frame length set at the time of the call, so FrameSeconds must be changed first: 10.8
  // s at 0.03 is 360 frames. Rounding keeps a quotient just under a whole number from losing a
  // frame.
  void RunSeconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / Backend().FrameSeconds))); }
};

TEST_F(SnakeSegmentPoolTest, OnlySamplesInTheViewBoxGetASegment) {
  SnakeActor* bot = StillBot({50, 50}, 0);
  bot->SetShowcaseLength(0.55f);
  Frames(1);
  ASSERT_EQ(bot->BodyPathCount, 5);

  // The view's left edge falls between the second and third sample.
  const float halfWidth = (SnakeActor::ViewMaxX - SnakeActor::ViewMinX) / 2;
  // The view is centred on the point given, so half a width is added to put its left edge 0.225
  // behind the head.
  LookAt({bot->HeadPosition.x - 0.225f + halfWidth, bot->HeadPosition.y});
  Frames(1);

  EXPECT_EQ(Pool().HandedOut(), 2);
  ASSERT_EQ(bot->Segments().size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const SnakeSegment* segment = bot->Segments()[static_cast<std::size_t>(i)];
    // Segments are lent from the front of the pool in body order, so with a single bot its first
    // sample gets pool segment 0.
    EXPECT_EQ(segment, Pool().Segments()[static_cast<std::size_t>(i)]);
    EXPECT_EQ(segment->OwnerId, bot->Id);
    EXPECT_EQ(segment->GetTransform().Position(), Vector3(bot->BodyPath[static_cast<std::size_t>(i)]));
    EXPECT_NEAR(segment->GetTransform().LocalScale().x, 0.5f * bot->Scale, 1e-6f);
  }
  // The remaining 498 of the 500 must be parked, including those that carried this bot's other
  // samples before the view moved.
  int parked = 0;
  for (std::size_t k = 2; k < Pool().Segments().size(); ++k) parked += Parked(Pool().Segments()[k]) ? 1 : 0;
  EXPECT_EQ(parked, 498);
}

TEST_F(SnakeSegmentPoolTest, ShadowsFollowTheirSegment) {
  SnakeActor* bot = StillBot({50, 50});
  // Stops here if shadows are off, because the loop below dereferences each shadowRenderer.
  ASSERT_TRUE(Pool().ShadowsOn());
  ASSERT_FALSE(bot->Segments().empty());
  for (const SnakeSegment* segment : bot->Segments()) {
    const Vector3 at = segment->GetTransform().Position();
    const Vector3 shadow = segment->shadowRenderer->GetTransform().Position();
    // With a snake scale of 1 the reach is 0.5, which puts the shadow 0.1 to the right and 0.17
    // below its segment.
    const float reach = 0.5f * bot->Scale;  // segment scale times the body sprite's width of 1
    EXPECT_NEAR(shadow.x, at.x + 0.2f * reach, 1e-5f);
    EXPECT_NEAR(shadow.y, at.y - 0.34f * reach, 1e-5f);
  }
}

TEST_F(SnakeSegmentPoolTest, ALongRunOfSlowFramesSwitchesShadowsOffForGood) {
  GameFlowController::SetState(GameState::Playing);
  Backend().FrameSeconds = 0.03;
  // 10.8 s less 5 s of grace leaves 5.8 s of slow frames, just short of the limit; the next 0.6 s
  // takes it to 6.4.
  RunSeconds(10.8f);
  ASSERT_TRUE(Pool().ShadowsOn()) << "5 s of grace, then not yet 6 s of slow frames";
  RunSeconds(0.6f);
  EXPECT_FALSE(Pool().ShadowsOn());
  for (const SnakeSegment* segment : Pool().Segments()) ASSERT_FALSE(segment->shadowRenderer->Enabled());

  Pool().BeginFrame();
  // 501 requests in one frame go one past the 500 segments built with the scene, so the pool has
  // to make another, which ends up at the back.
  for (int i = 0; i < 501; ++i) Pool().Acquire();
  EXPECT_EQ(Pool().Segments().back()->shadowRenderer, nullptr) << "segments made later get no shadow";
}

TEST_F(SnakeSegmentPoolTest, HitchesAndFramesOutsideAMatchDoNotCount) {
  Backend().FrameSeconds = 0.03;
  // 12 s would be enough in a match. The grace is not used up here either: otherwise the 10.4 s
  // below would all count and pass 6.
  RunSeconds(12.0f);
  EXPECT_TRUE(Pool().ShadowsOn()) << "slow menus do not count";

  GameFlowController::SetState(GameState::Playing);
  // About 5.4 s now count. The hitch is left out and 0.3 s more makes 5.7, whereas counting it
  // would give 6.7.
  RunSeconds(5.0f + 5.4f);
  Backend().FrameSeconds = 1.0;
  Frames(1);
  Backend().FrameSeconds = 0.03;
  RunSeconds(0.3f);
  EXPECT_TRUE(Pool().ShadowsOn()) << "a 1 s hitch would have tipped the 6 s over";

  // Fast frames pay back half their time.
  Backend().FrameSeconds = 0.01;
  // 2 s of fast frames take off 1 s, from 5.7 to 4.7. Then 0.6 s makes 5.3, still on, and 0.9 s
  // makes 6.2, off. With no payback the first check would fail, with full payback the second.
  RunSeconds(2.0f);
  Backend().FrameSeconds = 0.03;
  RunSeconds(0.6f);
  EXPECT_TRUE(Pool().ShadowsOn());
  RunSeconds(0.9f);
  EXPECT_FALSE(Pool().ShadowsOn());
}

struct SkinCase {
  const char* name;
  bool patterned;
  bool textured;
  bool boosting;
};

TEST_F(SnakeSegmentPoolTest, SegmentsAreColouredBySkinAndBoost) {
  const SkinCase cases[] = {
      {"plain", false, false, false},   {"plain boosting", false, false, true},   {"pattern", true, false, false},
      {"pattern boosting", true, false, true}, {"textured", true, true, false}, {"textured boosting", true, true, true},
  };
  SnakeActor* bot = StillBot({50, 50});
  const Engine::Sprite* texture = Art::BasicShapes::Get().Pellet;
  for (const SkinCase& c : cases) {
    SCOPED_TRACE(c.name);
    bot->SetBaseColor({0.2f, 0.4f, 0.6f});
    // One bot goes through all the cases, so the previous pattern and its shades are dropped
    // before new ones are added.
    bot->PatternColors.clear();
    bot->PatternShadeColors.clear();
    if (c.patterned) {
      // Each call adds both the colour and its darker shade, which is why only the clearing above
      // has to deal with two lists.
      bot->AddPatternColor({1, 0, 0});
      bot->AddPatternColor({0, 1, 0});
      bot->AddPatternColor({0, 0, 1});
    }
    bot->BodySprite = c.textured ? texture : nullptr;
    bot->IsBoosting = c.boosting;
    Frames(1);

    // The whole body is in view, so no sample is skipped and segment i belongs to sample i.
    ASSERT_EQ(static_cast<int>(bot->Segments().size()), bot->BodyPathCount);
    for (int i = 0; i < bot->BodyPathCount; ++i) {
      SCOPED_TRACE(i);
      const std::size_t index = static_cast<std::size_t>(i);
      const Engine::SpriteRenderer& body = *bot->Segments()[index]->bodyRenderer;
      const bool even = i % 2 == 0;
      if (c.textured) {
        // A texture overrides the pattern colours. Even segments are dimmed to 0.9 to set the
        // rings apart, and boosting lifts them to full white.
        const float grey = c.boosting ? 1.0f : (even ? 0.9f : 1.0f);
        ExpectColor(body.Tint, {grey, grey, grey, 1});
        EXPECT_EQ(body.SpriteSource, texture);
        // A textured segment faces the sample ahead of it; the first has none and takes the
        // snake's heading. DeltaAngle lets angles a full turn apart compare as equal.
        const Vector2 toward = i == 0 ? bot->ForwardVector() : bot->BodyPath[index - 1] - bot->BodyPath[index];
        EXPECT_NEAR(Engine::Mathf::DeltaAngle(bot->Segments()[index]->GetTransform().LocalRotation(),
                                              std::atan2(toward.y, toward.x) * Engine::Mathf::Rad2Deg),
                    0.0f, 1e-3f);
        continue;
      }
      EXPECT_EQ(body.SpriteSource, Pool().PlainSprite());
      EXPECT_EQ(bot->Segments()[index]->GetTransform().LocalRotation(), 0.0f);
      // The colour repeats every three segments and the shading every two, so the whole pattern
      // repeats every six: shaded red, green, shaded blue, red, shaded green, blue.
      const std::size_t slot = index % 3;
      const Color expected = !c.patterned ? (even ? bot->AccentColor : bot->BaseColor)
                                          : (even ? bot->PatternShadeColors[slot] : bot->PatternColors[slot]);
      ExpectColor(body.Tint, c.boosting ? Brightened(expected) : expected);
    }
    // LastPatternColor holds the colour of the last segment before any boost brightening, and
    // falls back to the base colour for a textured body.
    if (c.textured) {
      EXPECT_EQ(bot->LastPatternColor, bot->BaseColor);
    } else if (c.patterned) {
      const std::size_t last = static_cast<std::size_t>(bot->BodyPathCount - 1);
      EXPECT_EQ(bot->LastPatternColor, last % 2 == 0 ? bot->PatternShadeColors[last % 3] : bot->PatternColors[last % 3]);
    }
  }
}

}  // namespace
