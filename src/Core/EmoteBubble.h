#pragma once

#include "engine/core/Component.h"

namespace Engine {
class TextMesh;
}

namespace Gameplay {
class SnakeActor;
}

namespace Core {

// A short text ("gg", "oops") that rises slowly above a bot's head for 1.6 seconds. The bubble is
// a child of its snake's object, so it goes when the snake goes.
class EmoteBubble : public Engine::Component {
 public:
  static constexpr float Lifetime = 1.6f;

  static EmoteBubble* Show(Gameplay::SnakeActor* snake, const char* text);

  void LateUpdate() override;

  Gameplay::SnakeActor* owner = nullptr;
  float until = 0.0f;
  Engine::TextMesh* mesh = nullptr;

 private:
  void Place();
  float shownAt = 0.0f;
};

}  // namespace Core
