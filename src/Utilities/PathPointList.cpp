#include "Utilities/PathPointList.h"

namespace Utilities {
namespace {

constexpr int BlockSize = 1024;

// The nodes of every trail, made in blocks that live as long as the process.
struct NodePool {
  std::vector<std::unique_ptr<PathPointNode[]>> blocks;
  PathPointNode* recycled = nullptr;
  int spare = 0;
};

NodePool& Pool() {
  static NodePool pool;
  return pool;
}

}  // namespace

PathPointNode* PathPointList::TakeNode() {
  NodePool& pool = Pool();
  if (!pool.recycled) {
    pool.blocks.push_back(std::make_unique<PathPointNode[]>(BlockSize));
    PathPointNode* block = pool.blocks.back().get();
    for (int i = 0; i < BlockSize; ++i) GiveBack(&block[i]);
  }
  PathPointNode* node = pool.recycled;
  pool.recycled = node->next;
  --pool.spare;
  return node;
}

void PathPointList::GiveBack(PathPointNode* node) {
  NodePool& pool = Pool();
  node->prev = nullptr;
  node->next = pool.recycled;
  pool.recycled = node;
  ++pool.spare;
}

int PathPointList::SpareNodes() { return Pool().spare; }

PathPointList::~PathPointList() {
  for (PathPointNode* node = Oldest; node;) {
    PathPointNode* newer = node->next;
    GiveBack(node);
    node = newer;
  }
}

void PathPointList::Append(Engine::Vector2 point) {
  PathPointNode* node = TakeNode();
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
    GiveBack(node);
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
