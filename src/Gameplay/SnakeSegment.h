#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace Engine {
class SpriteRenderer;
}

namespace Gameplay {

// One pooled body sprite (and its optional drop shadow), handed out to a snake for one frame.
class SnakeSegment : public Engine::Component {
 public:
  Engine::SpriteRenderer* bodyRenderer = nullptr;
  Engine::SpriteRenderer* shadowRenderer = nullptr;
  int OwnerId = -1;
  bool HasPendingPosition = false;
  Engine::Vector2 PendingPosition;
};

}  // namespace Gameplay
