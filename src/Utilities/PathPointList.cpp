#include "Utilities/PathPointList.h"

namespace Utilities {

PathPointList::PathPointList() { AddBlock(); }

void PathPointList::AddBlock() {
  blocks.push_back(std::make_unique<PathPointNode[]>(BlockSize));
  PathPointNode* block = blocks.back().get();
  for (int i = 0; i < BlockSize; ++i) {
    block[i].next = recycled;
    recycled = &block[i];
  }
}

void PathPointList::Append(Engine::Vector2 point) {
  if (!recycled) AddBlock();
  PathPointNode* node = recycled;
  recycled = node->next;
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
