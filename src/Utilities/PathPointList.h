#pragma once

#include <memory>
#include <vector>

#include "engine/core/Vector.h"

namespace Utilities {

// One point of a snake's trail, linked toward newer (`next`) and older (`prev`) points, with the
// length of the segment back to the older point (kept by the list whenever a point changes, so the
// body walk of every frame takes no square roots).
struct PathPointNode {
  PathPointNode* next = nullptr;
  PathPointNode* prev = nullptr;
  Engine::Vector2 Point;
  float Length = 0.0f;
};

// The trail of past head positions, oldest to newest, as a doubly linked list that recycles its
// nodes through its own free list. Nodes come in blocks kept together in memory, so the body walk
// of every frame stays in cache; a destroyed trail gives its blocks to the next one, so once the
// arena has run for a while moving, dying and spawning snakes allocate nothing. Main thread only.
class PathPointList {
 public:
  PathPointList();
  PathPointList(const PathPointList&) = delete;
  PathPointList& operator=(const PathPointList&) = delete;
  ~PathPointList();

  int Count = 0;
  PathPointNode* Oldest = nullptr;
  PathPointNode* Newest = nullptr;

  void Append(Engine::Vector2 point);
  void ReplaceLast(Engine::Vector2 point);
  // Moves the n oldest nodes to the free list; callers pass n < Count.
  void TrimOldest(int n);
  // Moves every point by the same offset.
  void Shift(Engine::Vector2 offset);

  // Blocks given back by destroyed trails and not yet taken again (for tests).
  static int SpareBlockCount();
  // Blocks made on the heap so far, because no destroyed trail had one to give (for tests).
  static long BlocksMade();

 private:
  void AddBlock();
  // The length of the segment from `node` back to its older neighbour; 0 for the oldest.
  static float SegmentLength(const PathPointNode& node);

  static constexpr int BlockSize = 256;
  PathPointNode* recycled = nullptr;
  std::vector<std::unique_ptr<PathPointNode[]>> blocks;
};

}  // namespace Utilities
