/*
 * Exercises a doubly linked list of path points that grows at the newest end, is trimmed at the
 * oldest end and caches on each node the distance to the previous point. The tests walk the links
 * in both directions after a change, check that trimmed nodes are reused by later appends, and
 * recompute the cached lengths from the points.
 */
#include "Utilities/PathPointList.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using Engine::Vector2;
using Utilities::PathPointList;
using Utilities::PathPointNode;

std::vector<Vector2> OldestToNewest(const PathPointList& list) {
  std::vector<Vector2> points;
  for (const PathPointNode* node = list.Oldest; node; node = node->next) points.push_back(node->Point);
  return points;
}

// Follows prev where OldestToNewest follows next, so comparing both results catches a link that
// was mended in one direction only.
std::vector<Vector2> NewestToOldest(const PathPointList& list) {
  std::vector<Vector2> points;
  for (const PathPointNode* node = list.Newest; node; node = node->prev) points.push_back(node->Point);
  return points;
}

TEST(PathPointListTest, AppendLinksBothWaysAndReplaceLastMovesOnlyTheNewest) {
  PathPointList list;
  // With no newest point to move, the call must leave the list empty and not create a node.
  list.ReplaceLast({9, 9});
  EXPECT_EQ(list.Count, 0);
  EXPECT_EQ(list.Newest, nullptr);

  list.Append({1, 0});
  EXPECT_EQ(list.Count, 1);
  EXPECT_EQ(list.Oldest, list.Newest);
  EXPECT_EQ(list.Oldest->prev, nullptr);
  EXPECT_EQ(list.Oldest->next, nullptr);

  list.Append({2, 0});
  list.Append({3, 0});
  list.ReplaceLast({3, 5});
  EXPECT_EQ(list.Count, 3);
  EXPECT_EQ(OldestToNewest(list), (std::vector<Vector2>{{1, 0}, {2, 0}, {3, 5}}));
  EXPECT_EQ(NewestToOldest(list), (std::vector<Vector2>{{3, 5}, {2, 0}, {1, 0}}));
}

TEST(PathPointListTest, TrimOldestLeavesTheNewOldestWithoutPrev) {
  PathPointList list;
  for (int i = 0; i < 5; ++i) list.Append({static_cast<float>(i), 0});
  // Remembers the node itself, not its value, so the check below shows that trimming unlinks nodes
  // and does not copy points forward.
  const PathPointNode* third = list.Oldest->next->next;

  list.TrimOldest(2);

  EXPECT_EQ(list.Count, 3);
  EXPECT_EQ(list.Oldest, third);
  EXPECT_EQ(list.Oldest->prev, nullptr);
  EXPECT_EQ(OldestToNewest(list), (std::vector<Vector2>{{2, 0}, {3, 0}, {4, 0}}));
  EXPECT_EQ(NewestToOldest(list), (std::vector<Vector2>{{4, 0}, {3, 0}, {2, 0}}));
}

TEST(PathPointListTest, SteadyAppendAndTrimReusesTheSameNodes) {
  PathPointList list;
  for (int i = 0; i < 4; ++i) list.Append({static_cast<float>(i), 0});
  // Leaves three nodes in the list and one spare, so the first append in the loop already has a
  // freed node to take.
  list.TrimOldest(1);
  std::set<const PathPointNode*> nodes;
  for (const PathPointNode* node = list.Oldest; node; node = node->next) nodes.insert(node);

  // A moving snake adds a point at the head and drops one at the tail every frame.
  for (int frame = 0; frame < 1000; ++frame) {
    list.Append({static_cast<float>(frame), 1});
    // The set starts with the three linked nodes and gains the spare in the first round. A fresh
    // allocation whose address is not in the set yet would push its size past 4.
    nodes.insert(list.Newest);
    list.TrimOldest(1);
  }

  EXPECT_EQ(list.Count, 3);
  EXPECT_EQ(nodes.size(), 4u) << "each append should take the node the previous trim freed";
  EXPECT_EQ(list.Oldest->prev, nullptr);
  EXPECT_EQ(list.Newest->Point, (Vector2{999, 1}));
}

TEST(PathPointListTest, ShiftMovesEveryPoint) {
  PathPointList list;
  list.Append({1, 2});
  list.Append({3, 4});
  // -20.5 and the sums are exactly representable in a float, so the points can be compared without
  // a tolerance.
  list.Shift({-20.5f, 1});
  EXPECT_EQ(OldestToNewest(list), (std::vector<Vector2>{{-19.5f, 3}, {-17.5f, 5}}));
}

// Every node's cached length equals the length recomputed from its points, to the bit, after each
// kind of change; the oldest node's is 0.
TEST(PathPointListTest, SegmentLengthsFollowEveryChange) {
  PathPointList list;
  const auto expectLengthsExact = [&list](const char* after) {
    SCOPED_TRACE(after);
    ASSERT_NE(list.Oldest, nullptr);
    EXPECT_EQ(list.Oldest->Length, 0.0f);
    for (const PathPointNode* node = list.Oldest->next; node; node = node->next) {
      // Compared exactly, so the cache must come from the same calculation as this one. A shift
      // rounds each point separately and can change a distance in its last bits, so lengths kept
      // from before the shift could fail.
      EXPECT_EQ(node->Length, (node->Point - node->prev->Point).Magnitude());
    }
  };
  list.Append({0.1f, 0.2f});
  expectLengthsExact("the first point");
  // i * i % 7 runs unevenly through 0, 1, 4 and 2, so neighbouring segments differ and a length
  // cached on the wrong node shows up.
  for (int i = 1; i < 40; ++i) list.Append({0.1f + 0.37f * static_cast<float>(i), 0.2f + 0.11f * static_cast<float>(i * i % 7)});
  expectLengthsExact("appends");
  list.ReplaceLast({30.0f, -4.5f});
  expectLengthsExact("replacing the newest");
  list.Shift({12.345f, -6.789f});
  expectLengthsExact("a shift");
  // The sixth point becomes the oldest. It had a real length to its predecessor, and that has to
  // be reset to 0.
  list.TrimOldest(5);
  expectLengthsExact("trimming the oldest");
  list.Append(list.Newest->Point);
  EXPECT_EQ(list.Newest->Length, 0.0f);  // a repeated point is a segment of no length
}

}  // namespace

