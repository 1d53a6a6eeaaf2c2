#include "Utilities/PathPointList.h"

namespace Utilities {
namespace {

// Blocks of nodes that trails hand back when they are destroyed, for the next trail to take: once
// the arena has run for a while, dying and spawning snakes allocate no nodes. Main thread only.
std::vector<std::unique_ptr<PathPointNode[]>>& SpareBlocks() {
  static std::vector<std::unique_ptr<PathPointNode[]>> blocks = [] {
    std::vector<std::unique_ptr<PathPointNode[]>> reserved;
    reserved.reserve(4096);
    return reserved;
  }();
  return blocks;
}

long blocksMade = 0;

}  // namespace

PathPointList::PathPointList() { blocks.reserve(16); }

PathPointList::~PathPointList() {
  for (auto& block : blocks) SpareBlocks().push_back(std::move(block));
}

void PathPointList::AddBlock() {
  auto& spare = SpareBlocks();
  if (spare.empty()) {
    ++blocksMade;
    blocks.push_back(std::make_unique<PathPointNode[]>(BlockSize));
  } else {
    blocks.push_back(std::move(spare.back()));
    spare.pop_back();
  }
  // Linked so that the first nodes handed out lie next to each other in memory.
  PathPointNode* block = blocks.back().get();
  for (int i = BlockSize - 1; i >= 0; --i) {
    block[i].prev = nullptr;
    block[i].next = recycled;
    recycled = &block[i];
  }
}

int PathPointList::SpareBlockCount() { return static_cast<int>(SpareBlocks().size()); }

long PathPointList::BlocksMade() { return blocksMade; }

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
  node->Length = SegmentLength(*node);
  ++Count;
}

void PathPointList::ReplaceLast(Engine::Vector2 point) {
  if (!Newest || Count <= 0) return;
  Newest->Point = point;
  Newest->Length = SegmentLength(*Newest);
}

float PathPointList::SegmentLength(const PathPointNode& node) { return node.prev ? (node.Point - node.prev->Point).Magnitude() : 0.0f; }

void PathPointList::TrimOldest(int n) {
  for (int i = 0; i < n && Oldest; ++i) {
    PathPointNode* node = Oldest;
    Oldest = node->next;
    node->prev = nullptr;
    node->next = recycled;
    recycled = node;
    --Count;
  }
  if (Oldest) {
    Oldest->prev = nullptr;
    Oldest->Length = 0.0f;
  } else {
    Newest = nullptr;
    Count = 0;
  }
}

void PathPointList::Shift(Engine::Vector2 offset) {
  // Moved points round differently, so the lengths are taken again (oldest first: each length
  // needs its older neighbour already moved).
  for (PathPointNode* node = Oldest; node; node = node->next) {
    node->Point += offset;
    node->Length = SegmentLength(*node);
  }
}

}  // namespace Utilities
