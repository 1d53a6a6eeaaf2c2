#pragma once

#include <memory>
#include <vector>

#include "engine/core/Vector.h"

namespace Utilities {

// One point of a snake's trail, linked toward newer (`next`) and older (`prev`) points.
struct PathPointNode {
  PathPointNode* next = nullptr;
  PathPointNode* prev = nullptr;
  Engine::Vector2 Point;
};

// The trail of past head positions, oldest to newest, as a doubly linked list that recycles its
// nodes through a free list: once a snake has moved for a while, appending and trimming allocate
// nothing. Nodes are made in blocks (the first at construction) and owned by the list.
class PathPointList {
 public:
  PathPointList();
  PathPointList(const PathPointList&) = delete;
  PathPointList& operator=(const PathPointList&) = delete;

  int Count = 0;
  PathPointNode* Oldest = nullptr;
  PathPointNode* Newest = nullptr;

  void Append(Engine::Vector2 point);
  void ReplaceLast(Engine::Vector2 point);
  // Moves the n oldest nodes to the free list; callers pass n < Count.
  void TrimOldest(int n);
  // Moves every point by the same offset.
  void Shift(Engine::Vector2 offset);

 private:
  void AddBlock();

  static constexpr int BlockSize = 256;
  PathPointNode* recycled = nullptr;
  std::vector<std::unique_ptr<PathPointNode[]>> blocks;
};

}  // namespace Utilities
