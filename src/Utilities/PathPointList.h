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

// The trail of past head positions, oldest to newest, as a doubly linked list. Nodes come from a
// free list shared by every trail of the process and go back to it when trimmed or when the trail
// is destroyed, so once the arena has run for a while, moving, dying and spawning snakes allocate
// no nodes at all. Main thread only.
class PathPointList {
 public:
  PathPointList() = default;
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

  // Nodes waiting in the shared free list (for tests).
  static int SpareNodes();

 private:
  static PathPointNode* TakeNode();
  static void GiveBack(PathPointNode* node);
};

}  // namespace Utilities
