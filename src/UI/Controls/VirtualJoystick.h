#pragma once

#include "Gameplay/SteeringIntent.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace UI::Controls {

class PointerRelay;

// The floating stick: wherever the first finger lands on the screen, the stick's base appears
// under it and the knob follows the finger; the deflection's angle is the steering heading. A
// second finger, or a double tap of the first, asks for boost. Both go to the steering intent of
// the player's snake; the intent is released whenever a joystick is created or disabled, so
// leaving the HUD never leaves steering or boost latched.
class VirtualJoystick : public Engine::Component {
 public:
  static constexpr float BoostTapWindow = 0.5f;

  // Lets go of the heading and the boost.
  void ResetInput();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  // Screen positions in pixels.
  void OnStickDown(int pointerId, Engine::Vector2 position);
  void OnStickDrag(int pointerId, Engine::Vector2 position);
  void OnStickUp(int pointerId, Engine::Vector2 position);
  // A boost button held down keeps boost on until it is let go, whatever the fingers on the stick do.
  void OnBoostDown();
  void OnBoostUp();

  // The intent this stick writes; set in the scene.
  Gameplay::SteeringIntent* steering = nullptr;
  Engine::RectTransform* stickBase = nullptr;
  Engine::RectTransform* stickKnob = nullptr;
  Engine::RectTransform* touchZone = nullptr;
  int steerPointerId = -1;
  int boostPointerId = -1;
  float boostTapTimeLeft = 0.0f;
  bool boostButtonHeld = false;

 private:
  void HoldBoost(bool held);
  void CreateTouchZone();
  void UpdateStick(Engine::Vector2 position);
  void ShowStick(bool shown);
  void SendStickHome();
  // Screen pixels per canvas unit of the stick's canvas.
  float PixelsPerUnit() const;
};

}  // namespace UI::Controls
