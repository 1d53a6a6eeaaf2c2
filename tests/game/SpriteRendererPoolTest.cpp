/*
 * Checks a pool that hands out sprites frame by frame and makes further copies when it runs short.
 * Make builds a pool over the fixture's scene and counts each copy its template makes, while Frame
 * opens a frame and collects the sprites acquired in it. A test then moves those sprites, closes
 * the frame and looks at which ones were sent to the hidden position. The order is BeginFrame,
 * Acquire, EndFrame, because parking compares the slots used in this frame with those used in the
 * one before.
 */
#include "Utilities/SpriteRendererPool.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using Engine::Vector3;
using Utilities::SpriteRendererPool;

// Pools over a bare scene whose template counts the copies it makes and leaves them at the origin.
class SpriteRendererPoolTest : public ::testing::Test {
 protected:
  // The template captures this fixture, so a pool made here must not outlive the test. Both sizes
  // go to the pool unchanged, which leaves the clamping to the pool itself.
  SpriteRendererPool Make(int poolSize, int initialCount) {
    return SpriteRendererPool(scene, [this](Engine::Scene& s) {
      ++copies;
      return s.CreateObject("Copy")->AddComponent<Engine::SpriteRenderer>();
    }, poolSize, initialCount);
  }

  // Leaves the frame open on purpose: the caller places the sprites first and then calls EndFrame,
  // as the game would within one frame. A count of 0 gives a frame in which nothing is used.
  static std::vector<Engine::SpriteRenderer*> Frame(SpriteRendererPool& pool, int count) {
    pool.BeginFrame();
    std::vector<Engine::SpriteRenderer*> handed;
    for (int i = 0; i < count; ++i) handed.push_back(pool.Acquire());
    return handed;
  }

  Engine::Scene scene;
  // Shared by the pools of one test, so it adds up until a test sets it back.
  int copies = 0;
};

TEST_F(SpriteRendererPoolTest, ConstructionMakesTheInitialCopiesAndClampsTheSizes) {
  struct SizeCase {
    int poolSize;
    int initialCount;
    int capacity;
    int created;
  };
  // The capacity is at least 1, and the initial count is cut to the capacity after that. So {-5,
  // 3} first becomes a pool of 1 and then makes 1 copy instead of 3, and {4, 9} makes 4.
  const SizeCase cases[] = {{30, 10, 30, 10}, {300, 100, 300, 100}, {200, 0, 200, 0}, {0, 0, 1, 0}, {-5, 3, 1, 1}, {4, 9, 4, 4}};
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "pool size " << c.poolSize << ", initial " << c.initialCount);
    // Must come before Make, since the constructor already calls the template.
    copies = 0;
    SpriteRendererPool pool = Make(c.poolSize, c.initialCount);
    EXPECT_EQ(pool.Capacity(), c.capacity);
    EXPECT_EQ(pool.CreatedCount(), c.created);
    EXPECT_EQ(copies, c.created);
    // Made ahead of use, they wait where idle sprites wait rather than at the template's place.
    for (int i = 0; i < c.created; ++i) EXPECT_EQ(pool.Slot(i)->GetTransform().Position(), SpriteRendererPool::HiddenPosition);
  }
}

TEST_F(SpriteRendererPoolTest, GrowsOneCopyAtATimeAndDoublesWhenTheLastSlotFills) {
  SpriteRendererPool pool = Make(30, 10);
  struct GrowthStep {
    int requests;
    int created;
    int capacity;
  };
  // Requests made within one frame, cumulative.
  const GrowthStep steps[] = {{10, 10, 30}, {12, 12, 30}, {29, 29, 30}, {30, 30, 60}, {59, 59, 60}, {60, 60, 120}};
  pool.BeginFrame();
  // A set drops repeats, so it reaches 60 entries only if no sprite was handed out twice.
  std::set<Engine::SpriteRenderer*> distinct;
  int made = 0;
  for (const GrowthStep& step : steps) {
    // The count carries over between steps: the step to 12 makes just requests 11 and 12. The
    // capacity doubles as request 30 takes the last slot, without waiting for request 31.
    for (; made < step.requests; ++made) distinct.insert(pool.Acquire());
    SCOPED_TRACE(testing::Message() << step.requests << " requests");
    EXPECT_EQ(pool.CreatedCount(), step.created);
    EXPECT_EQ(pool.Capacity(), step.capacity);
    EXPECT_EQ(copies, step.created);
  }
  EXPECT_EQ(distinct.size(), 60u) << "every request of a frame gets its own sprite";
  EXPECT_EQ(pool.UsedThisFrame(), 60);
}

TEST_F(SpriteRendererPoolTest, IdleSpritesAreParkedAndReusedNextFrame) {
  SpriteRendererPool pool = Make(4, 0);

  std::vector<Engine::SpriteRenderer*> first = Frame(pool, 3);
  for (int i = 0; i < 3; ++i) first[i]->GetTransform().SetPosition({10.0f + i, 20.0f, 0.0f});
  pool.EndFrame();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(first[i]->GetTransform().Position(), Vector3(10.0f + i, 20.0f, 0.0f)) << "used this frame";

  // One sprite is taken where the frame before took three, so EndFrame has slots 1 and 2 to park.
  const std::vector<Engine::SpriteRenderer*> second = Frame(pool, 1);
  EXPECT_EQ(pool.UsedLastFrame(), 3);
  EXPECT_EQ(second[0], first[0]) << "handed out again in the next frame";
  pool.EndFrame();
  // Acquire and EndFrame both leave the position of a used sprite alone, so slot 0 still stands
  // where the first frame put it.
  EXPECT_EQ(first[0]->GetTransform().Position(), Vector3(10.0f, 20.0f, 0.0f));
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(first[i]->GetTransform().Position(), SpriteRendererPool::HiddenPosition) << "slot " << i;
    // Parked, never switched off or destroyed.
    EXPECT_TRUE(first[i]->IsActiveAndEnabled());
    EXPECT_FALSE(first[i]->GetGameObject().IsDestroyed());
  }

  // Sprites the caller moves while idle are not chased: only last frame's leftovers are parked.
  first[2]->GetTransform().SetPosition({1.0f, 1.0f, 0.0f});
  // One sprite was used in the last frame and one in this one, so there are no leftovers and slot
  // 2 stays where it was moved.
  Frame(pool, 1);
  pool.EndFrame();
  EXPECT_EQ(first[2]->GetTransform().Position(), Vector3(1.0f, 1.0f, 0.0f));

  const std::vector<Engine::SpriteRenderer*> third = Frame(pool, 3);
  EXPECT_EQ(third, first) << "the same sprites, in slot order";
  EXPECT_EQ(copies, 3) << "no copy is made once the pool has grown";
  EXPECT_EQ(pool.CreatedCount(), 3);
}

TEST_F(SpriteRendererPoolTest, AnEmptyFrameParksEverythingUsedBefore) {
  SpriteRendererPool pool = Make(8, 2);
  // Two sprites come from the initial copies and three are made on request; both kinds must be
  // parked.
  std::vector<Engine::SpriteRenderer*> used = Frame(pool, 5);
  for (Engine::SpriteRenderer* sprite : used) sprite->GetTransform().SetPosition({50.0f, 50.0f, 0.0f});
  pool.EndFrame();

  Frame(pool, 0);
  pool.EndFrame();
  for (Engine::SpriteRenderer* sprite : used) EXPECT_EQ(sprite->GetTransform().Position(), SpriteRendererPool::HiddenPosition);
  // Both counts can still be read after EndFrame; they move on at the next BeginFrame.
  EXPECT_EQ(pool.UsedThisFrame(), 0);
  EXPECT_EQ(pool.UsedLastFrame(), 5);
}

}  // namespace
