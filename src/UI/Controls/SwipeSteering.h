#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace Engine {
class Camera;
class GameObject;
}  // namespace Engine

namespace Core {
class MatchDirector;
}

namespace Gameplay {
class SnakeActor;
}

namespace UI::Controls {

class PointerRelay;

// Touch steering without a stick, in two flavours. Arrow: the heading follows the drag from where
// the finger landed, and an arrow sprite ahead of the head shows it (fading out when the finger
// lifts). Classic: the head keeps turning towards the finger's screen position. Either way a
// second finger or a double tap asks for boost through `BoostRequested`, which the match director
// reads. It steers the player's snake, or the preview snake on the settings page.
class SwipeSteering : public Engine::Component {
 public:
  static constexpr float BoostTapWindow = 0.5f;

  void Update() override;

  // Feeds this steering from a touch area's pointer events.
  void Listen(PointerRelay& area);
  // Screen positions and movements in pixels.
  void OnPointerDown(int pointerId, Engine::Vector2 position);
  void OnDrag(int pointerId, Engine::Vector2 position, Engine::Vector2 delta);
  void OnPointerUp(int pointerId, Engine::Vector2 position);
  void HandlePlayerDeath();
  void ResetSteering();

  Core::MatchDirector* matchDirector = nullptr;
  Engine::GameObject* directionArrow = nullptr;
  bool classicMode = false;
  float dragRadius = 0.7f;
  bool IsVisible = false;
  bool BoostRequested = false;
  int steerPointerId = -1;
  int boostPointerId = -1;

  Engine::Vector2 touchStart;
  Engine::Vector2 touchCurrent;
  Engine::Vector2 dragDirection;
  float alpha = 1.0f;
  float boostTapWindow = 0.0f;
  Engine::Vector2 classicPointer;

 private:
  Gameplay::SnakeActor* SteeredSnake() const;
  void SteerTowards(Gameplay::SnakeActor& snake, Engine::Vector2 position);
  void UpdateArrow();
  void SetArrowOpacity(float opacity);
  Engine::Camera* MainCamera();
};

}  // namespace UI::Controls
