#pragma once

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace Engine {
class Scene;
}

namespace Gameplay {

class Arena;
class SnakeActor;
class SnakeSegmentPool;

// The snake prefab: builds a snake object with its head, eyes, pupils and name plate, linked to the
// director and the shared segment pool. The snake comes back unplaced and uninitialised.
class SnakeTemplate : public Engine::Component {
 public:
  SnakeSegmentPool* SegmentPool = nullptr;
  const Engine::Sprite* HeadSprite = nullptr;
  const Engine::Sprite* EyeSprite = nullptr;
  const Engine::Sprite* PupilSprite = nullptr;
  // The layer of the bodies: heads, eyes and name plates share it so that their orders rank above them.
  int SortingLayer = 0;

  static constexpr int HeadSortingOrder = 29500;
  static constexpr int NamePlateSortingOrder = 30000;

  SnakeActor* Clone(Engine::Scene& scene, const Arena* arena) const;
};

}  // namespace Gameplay
