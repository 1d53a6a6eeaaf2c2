/*
 * Compares PointGrid's neighbour search with a plain scan over the same random points, then checks
 * that a cleared grid visits nothing.
 */
#include "Gameplay/PointGrid.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Random.h"

namespace {

using Engine::Vector2;
using Gameplay::PointGrid;

// Whatever lies within the reach of a point, on the arena or past its walls, is visited.
TEST(PointGridTest, EveryPointWithinReachIsVisited) {
  Engine::Random::InitState(5);
  PointGrid grid(4);
  std::vector<Vector2> points;
  for (int i = 0; i < 300; ++i) {
    points.push_back({Engine::Random::Range(-5.0f, 105.0f), Engine::Random::Range(-5.0f, 105.0f)});
    grid.Add(i, points.back());
  }
  for (int k = 0; k < 500; ++k) {
    const Vector2 centre{Engine::Random::Range(-10.0f, 110.0f), Engine::Random::Range(-10.0f, 110.0f)};
    const float reach = Engine::Random::Range(0.5f, 11.0f);
    std::set<int> visited;
    grid.ForEachNear(centre, reach, [&visited](int index) { visited.insert(index); });
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
      // The check runs one way: a point nearer than the reach must be visited, while a visit to a
      // farther point is no failure. The comparison is strict, so a point exactly at the reach is
      // not demanded either.
      if (Vector2::SqrDistance(points[static_cast<std::size_t>(i)], centre) < reach * reach) {
        EXPECT_EQ(visited.count(i), 1u) << i;
      }
    }
  }
  grid.Clear();
  int left = 0;
  grid.ForEachNear({50.0f, 50.0f}, 100.0f, [&left](int) { ++left; });
  EXPECT_EQ(left, 0);
}

}  // namespace
