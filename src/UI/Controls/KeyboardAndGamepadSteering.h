#pragma once

#include "engine/core/Component.h"

namespace Gameplay {
class Arena;
class SnakeActor;
struct SteeringIntent;
}  // namespace Gameplay

namespace UI::Controls {

// Steering from the keyboard and a gamepad, beside whichever touch scheme is chosen, through the
// same steering intent as the stick (the player's snake; the preview's on the settings page).
//  - Up/Down (W/S) point the snake at the top or bottom of the screen, with Left/Right (A/D) held
//    as well at that diagonal, so the keys give eight directions.
//  - Left/Right (A/D) alone turn the snake, left counter-clockwise, at its own turn rate, for as
//    long as they are held; let go, it runs straight on.
//  - The pad's left stick points the snake where it is pushed.
//  - Space, Shift, the pad's A or either trigger boost while held.
// While nothing is held it leaves the intent to the touch controls.
class KeyboardAndGamepadSteering : public Engine::Component {
 public:
  // A stick pushed less far than this (of 1) is at rest.
  static constexpr float StickDeadZone = 0.3f;
  static constexpr float TriggerPressed = 0.5f;

  void Update() override;
  void OnDisable() override;

  Gameplay::Arena* arena = nullptr;

 private:
  Gameplay::SnakeActor* SteeredSnake() const;
  Gameplay::SteeringIntent* Intent() const;
  void LetGo();

  bool aiming = false;
  bool stopTurning = false;
  bool boosting = false;
};

}  // namespace UI::Controls
