#include "Gameplay/SnakeGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "Gameplay/SnakeActor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace {

using Engine::Vector2;
using Gameplay::SnakeActor;
using Gameplay::SnakeGrid;

bool StrictlyInsidePadded(const SnakeActor& s, Vector2 p) {
  return p.x > s.PaddedMinX && p.x < s.PaddedMaxX && p.y > s.PaddedMinY && p.y < s.PaddedMaxY;
}

class SnakeGridTest : public ::testing::Test {
 protected:
  SnakeActor& Snake(float minX, float minY, float maxX, float maxY) {
    SnakeActor* snake = scene.CreateObject("Snake")->AddComponent<SnakeActor>();
    snake->PaddedMinX = minX;
    snake->PaddedMinY = minY;
    snake->PaddedMaxX = maxX;
    snake->PaddedMaxY = maxY;
    snakes.push_back(snake);
    return *snake;
  }

  Engine::Scene scene;
  std::vector<SnakeActor*> snakes;
  SnakeGrid grid;
};

// The broad phase may list more than the box test passes, never fewer, and always by ascending
// index: the collision pass walks the list backwards to visit snakes in the arena's order.
TEST_F(SnakeGridTest, EveryBoxThatHoldsAPointIsListedInItsCellInOrder) {
  Engine::Random::InitState(11);
  for (int i = 0; i < 60; ++i) {
    const Vector2 corner{Engine::Random::Range(-10.0f, 105.0f), Engine::Random::Range(-10.0f, 105.0f)};
    const Vector2 size{Engine::Random::Range(0.5f, 40.0f), Engine::Random::Range(0.5f, 40.0f)};
    Snake(corner.x, corner.y, corner.x + size.x, corner.y + size.y);
  }
  // A snake without body samples has an inverted box: it holds nothing and fills no cell.
  const float huge = std::numeric_limits<float>::max();
  Snake(huge - 4.0f, huge - 4.0f, -huge + 4.0f, -huge + 4.0f);
  grid.Build(snakes);

  for (int k = 0; k < 4000; ++k) {
    const Vector2 p{Engine::Random::Range(-15.0f, 115.0f), Engine::Random::Range(-15.0f, 115.0f)};
    const std::vector<int>& near = grid.Near(p);
    EXPECT_TRUE(std::is_sorted(near.begin(), near.end()));
    EXPECT_EQ(std::adjacent_find(near.begin(), near.end()), near.end());
    for (std::size_t i = 0; i < snakes.size(); ++i) {
      if (!StrictlyInsidePadded(*snakes[i], p)) continue;
      EXPECT_TRUE(std::binary_search(near.begin(), near.end(), static_cast<int>(i))) << "snake " << i << " at " << p.x << ", " << p.y;
    }
    EXPECT_FALSE(std::binary_search(near.begin(), near.end(), static_cast<int>(snakes.size()) - 1));
  }
}

TEST_F(SnakeGridTest, PointsOnCellEdgesAndOutsideTheArenaFindTheirBoxes) {
  Snake(9.0f, 9.0f, 11.0f, 11.0f);     // across the corner of four cells
  Snake(-30.0f, 40.0f, 2.0f, 60.0f);   // reaching out past the left wall
  Snake(95.0f, 95.0f, 130.0f, 130.0f); // past the top-right corner
  grid.Build(snakes);
  struct Case {
    Vector2 point;
    int snake;
  };
  const Case cases[] = {{{10.0f, 10.0f}, 0}, {{9.5f, 10.5f}, 0}, {{10.5f, 9.5f}, 0}, {{-20.0f, 50.0f}, 1},
                        {{1.0f, 50.0f}, 1},  {{120.0f, 99.0f}, 2}, {{99.0f, 125.0f}, 2}};
  for (const Case& c : cases) {
    const std::vector<int>& near = grid.Near(c.point);
    EXPECT_NE(std::find(near.begin(), near.end(), c.snake), near.end()) << c.point.x << ", " << c.point.y;
  }
  // A head that is not a number finds a cell (and no box holds it).
  EXPECT_NO_FATAL_FAILURE(grid.Near({std::nanf(""), std::nanf("")}));

  // A rebuild forgets the last frame's boxes.
  snakes[0]->PaddedMinX = snakes[0]->PaddedMaxX = -50.0f;
  grid.Build(snakes);
  const std::vector<int>& near = grid.Near({10.0f, 10.0f});
  EXPECT_EQ(std::find(near.begin(), near.end(), 0), near.end());
}

}  // namespace
