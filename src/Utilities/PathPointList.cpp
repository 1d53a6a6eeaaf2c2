#include "Utilities/PathPointList.h"

namespace Utilities {

void PathPointList::Append(Engine::Vector2 point) {
  PathPointNode* node = recycled;
  if (node) {
    recycled = node->next;
  } else {
    storage.push_back(std::make_unique<PathPointNode>());
    node = storage.back().get();
  }
  node->Point = point;
  node->next = nullptr;
  if (Count <= 0) {
    node->prev = nullptr;
    Oldest = Newest = node;
    Count = 0;
  } else {
    node->prev = Newest;
    Newest->next = node;
    Newest = node;
  }
  ++Count;
}

void PathPointList::ReplaceLast(Engine::Vector2 point) {
  if (Newest && Count > 0) Newest->Point = point;
}

void PathPointList::TrimOldest(int n) {
  for (int i = 0; i < n && Oldest; ++i) {
    PathPointNode* node = Oldest;
    Oldest = node->next;
    node->next = recycled;
    node->prev = nullptr;
    recycled = node;
    --Count;
  }
  if (Oldest) {
    Oldest->prev = nullptr;
  } else {
    Newest = nullptr;
    Count = 0;
  }
}

void PathPointList::Shift(Engine::Vector2 offset) {
  for (PathPointNode* node = Oldest; node; node = node->next) node->Point += offset;
}

}  // namespace Utilities
