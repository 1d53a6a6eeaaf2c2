#include "UI/Controls/KeyboardAndGamepadSteering.h"

#include <cmath>
#include <optional>

#include "Gameplay/Arena.h"
#include "Gameplay/MatchSession.h"
#include "Gameplay/SnakeActor.h"
#include "engine/core/Mathf.h"
#include "engine/input/Input.h"

namespace UI::Controls {
namespace {

using Engine::GamepadButton;
using Engine::Input;
using Engine::KeyCode;

bool Held(KeyCode a, KeyCode b) { return Input::IsKeyHeld(a) || Input::IsKeyHeld(b); }

// The heading the keys and the pad ask for, if any; `heading` is the snake's own.
std::optional<float> WantedHeading(float heading) {
  const Engine::Vector2 stick = Input::Gamepad().LeftStick;
  if (stick.SqrMagnitude() >= KeyboardAndGamepadSteering::StickDeadZone * KeyboardAndGamepadSteering::StickDeadZone) {
    return std::atan2(stick.y, stick.x) * Engine::Mathf::Rad2Deg;
  }
  const int across = (Held(KeyCode::Right, KeyCode::D) ? 1 : 0) - (Held(KeyCode::Left, KeyCode::A) ? 1 : 0);
  const int upward = (Held(KeyCode::Up, KeyCode::W) ? 1 : 0) - (Held(KeyCode::Down, KeyCode::S) ? 1 : 0);
  if (upward != 0) return std::atan2(static_cast<float>(upward), static_cast<float>(across)) * Engine::Mathf::Rad2Deg;
  // A target a quarter turn away keeps the snake turning at its full rate.
  if (across != 0) return heading - 90.0f * static_cast<float>(across);
  return std::nullopt;
}

bool BoostWanted() {
  const Engine::GamepadState& pad = Input::Gamepad();
  return Input::IsKeyHeld(KeyCode::Space) || Input::IsKeyHeld(KeyCode::Shift) || pad.Held[static_cast<std::size_t>(GamepadButton::A)] ||
         pad.LeftTrigger >= KeyboardAndGamepadSteering::TriggerPressed || pad.RightTrigger >= KeyboardAndGamepadSteering::TriggerPressed;
}

}  // namespace

Gameplay::SnakeActor* KeyboardAndGamepadSteering::SteeredSnake() const {
  if (!arena) return nullptr;
  return Gameplay::MatchSession::Current().State() == Gameplay::GameState::Settings ? arena->PreviewSnake : arena->Player;
}

Gameplay::SteeringIntent* KeyboardAndGamepadSteering::Intent() const {
  if (!arena) return nullptr;
  return Gameplay::MatchSession::Current().State() == Gameplay::GameState::Settings ? &arena->PreviewSteering : &arena->PlayerSteering;
}

void KeyboardAndGamepadSteering::Update() {
  Gameplay::SnakeActor* snake = SteeredSnake();
  Gameplay::SteeringIntent* intent = Intent();
  if (!snake || !intent || snake->IsDead) {
    aiming = stopTurning = boosting = false;
    return;
  }
  if (const std::optional<float> heading = WantedHeading(snake->Heading)) {
    intent->Aim(*heading);
    aiming = true;
    stopTurning = false;
  } else if (aiming) {
    // Let go: hold the course the snake has now for a frame (a turn would otherwise run on to
    // the last target), then leave the intent to the touch controls.
    intent->Aim(snake->Heading);
    aiming = false;
    stopTurning = true;
  } else if (stopTurning) {
    intent->HasHeading = false;
    stopTurning = false;
  }
  const bool boost = BoostWanted();
  if (boost != boosting) intent->Boost = boost;
  boosting = boost;
}

void KeyboardAndGamepadSteering::OnDisable() { LetGo(); }

void KeyboardAndGamepadSteering::LetGo() {
  Gameplay::SteeringIntent* intent = Intent();
  if (intent && (aiming || stopTurning)) intent->HasHeading = false;
  if (intent && boosting) intent->Boost = false;
  aiming = stopTurning = boosting = false;
}

}  // namespace UI::Controls
