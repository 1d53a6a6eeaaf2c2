/*
 * Turns finger movements into the steered snake's target heading and a boost request. Pointer
 * events enter through the handlers set in Listen: the first finger steers, a second one asks for
 * boost, and both are known by their ids until they lift or steering is reset. Arrow mode adds up
 * the drag into a direction, while classic mode aims from the head at the finger and repeats that
 * in Update, because the head moves on under a resting finger. Update also runs down the
 * double-tap window and fades the arrow.
 */
#include "UI/Controls/SwipeSteering.h"

#include <algorithm>
#include <cmath>

#include "Core/GameFlowController.h"
#include "Core/MatchDirector.h"
#include "Gameplay/SnakeActor.h"
#include "UI/Controls/PointerRelay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

namespace UI::Controls {
namespace {

using Core::GameFlowController;
using Core::GameState;
using Engine::Vector2;

// Degrees counter-clockwise from the positive x axis, from -180 to 180: (0, 1) gives 90.
float HeadingOf(Vector2 v) { return std::atan2(v.y, v.x) * Engine::Mathf::Rad2Deg; }

}  // namespace

// Replaces whatever handlers the area had. They capture this component by raw pointer, so the area
// must not call them once it is gone.
void SwipeSteering::Listen(PointerRelay& area) {
  area.Down = [this](int id, Vector2 at) { OnPointerDown(id, at); };
  area.Drag = [this](int id, Vector2 at, Vector2 delta) { OnDrag(id, at, delta); };
  area.Up = [this](int id, Vector2 at) { OnPointerUp(id, at); };
}

Gameplay::SnakeActor* SwipeSteering::SteeredSnake() const {
  if (!matchDirector) return nullptr;
  return GameFlowController::State() == GameState::Settings ? matchDirector->PreviewSnake : matchDirector->Player;
}

// Looked up each time (a short list), never kept: the camera may go before this component does.
Engine::Camera* SwipeSteering::MainCamera() { return GetScene().MainCamera(); }

void SwipeSteering::OnPointerDown(int pointerId, Vector2 position) {
  Gameplay::SnakeActor* snake = SteeredSnake();
  if (!snake) return;
  if (steerPointerId < 0) {
    steerPointerId = pointerId;
    if (classicMode) {
      SteerTowards(*snake, position);
    } else {
      // The arrow starts a little ahead along the current heading, so the snake holds its course
      // until the finger actually moves.
      snake->TargetHeading = snake->Heading;
      const float h = snake->Heading * Engine::Mathf::Deg2Rad;
      touchStart = position;
      // The quarter unit gives the drag a direction before any movement: at heading 90 it is (0,
      // 0.25). touchStart is in pixels and the offsets added to it are in world units, so only the
      // difference of the two points has a meaning.
      touchCurrent = touchStart + Vector2{std::cos(h), std::sin(h)} * 0.25f;
      dragDirection = touchCurrent - touchStart;
      alpha = 0.0f;
      IsVisible = true;
      UpdateArrow();
    }
    // A press that finds the window closed opens it for half a second; another first-finger press
    // within that time asks for boost and does not extend it.
    if (boostTapWindow > 0) {
      BoostRequested = true;
    } else {
      boostTapWindow = BoostTapWindow;
    }
  } else if (boostPointerId < 0) {
    boostPointerId = pointerId;
    BoostRequested = true;
  }
}

void SwipeSteering::OnDrag(int pointerId, Vector2 position, Vector2 delta) {
  Gameplay::SnakeActor* snake = SteeredSnake();
  if (!snake || pointerId != steerPointerId) return;
  if (classicMode) {
    SteerTowards(*snake, position);
    return;
  }
  if (delta.SqrMagnitude() <= 0.0f) return;
  const Engine::Camera* camera = MainCamera();
  const float halfHeight = camera ? camera->OrthographicSize : 5.0f;
  // World units per pixel, as the camera shows twice its orthographic size from bottom to top.
  // With a half height of 5 on a 1000 pixel screen, k is 0.01 and a 100 pixel drag adds one unit.
  const float k = 2.0f * halfHeight / static_cast<float>(std::max(Engine::Screen::Height(), 1));
  touchCurrent += delta * k;
  dragDirection = touchCurrent - touchStart;
  snake->TargetHeading = HeadingOf(dragDirection);
  UpdateArrow();
}

void SwipeSteering::OnPointerUp(int pointerId, Vector2) {
  if (pointerId == steerPointerId) {
    // A second finger still down keeps its boost when the steering finger lifts.
    if (boostPointerId < 0) BoostRequested = false;
    IsVisible = false;
    steerPointerId = -1;
  } else if (pointerId == boostPointerId) {
    BoostRequested = false;
    boostPointerId = -1;
  }
}

void SwipeSteering::SteerTowards(Gameplay::SnakeActor& snake, Vector2 position) {
  // Kept so that Update can aim again when no drag event arrives.
  classicPointer = position;
  const Engine::Camera* camera = MainCamera();
  if (!camera) return;
  const Vector2 head = camera->WorldToScreenPoint(snake.HeadPosition).XY();
  const Vector2 d = position - head;
  // Within a couple of pixels of the head the direction is noise.
  if (d.SqrMagnitude() > 4.0f) snake.TargetHeading = HeadingOf(d);
}

void SwipeSteering::Update() {
  const float dt = Engine::Time::DeltaTime();
  // alpha is the arrow's transparency: 0 while a finger steers, then up to 1 in a third of a
  // second after it lifts.
  if (!IsVisible) alpha = Engine::Mathf::Clamp01(alpha + 3.0f * dt);
  UpdateArrow();
  if (classicMode && steerPointerId >= 0) {
    if (Gameplay::SnakeActor* snake = SteeredSnake()) SteerTowards(*snake, classicPointer);
  }
  boostTapWindow = std::max(0.0f, boostTapWindow - dt);
  // A snake with nothing to spend cannot boost; a double-tap request is dropped, a held second
  // finger keeps asking.
  const Gameplay::SnakeActor* player = matchDirector ? matchDirector->Player : nullptr;
  // Limited to play, so the player's score does not cancel a boost asked for on the settings page.
  if (GameFlowController::State() == GameState::Playing && player && player->Score <= 0 && boostPointerId < 0)
    BoostRequested = false;
}

void SwipeSteering::UpdateArrow() {
  if (!directionArrow) return;
  if (!IsVisible && alpha >= 1.0f) {
    directionArrow->SetActive(false);
    return;
  }
  const Gameplay::SnakeActor* snake = SteeredSnake();
  if (!snake) return;
  directionArrow->SetActive(true);
  SetArrowOpacity(1.0f - alpha);
  const float length = dragDirection.Magnitude();
  const Vector2 unit = length > 0 ? dragDirection / length : Vector2{};
  // The arrow sits ahead of the head by the drag length plus dragRadius, and slides 1.5 units
  // further as it fades. A drag of 1 with the default radius puts it 1.7 units away, and 3.2 at
  // the end of the fade.
  const Vector2 at = snake->HeadPosition + unit * (length + dragRadius + 1.5f * alpha);
  Engine::Transform& arrow = directionArrow->GetTransform();
  arrow.SetPosition({at.x, at.y, arrow.Position().z});
  arrow.SetRotation(HeadingOf(dragDirection));
}

void SwipeSteering::SetArrowOpacity(float opacity) {
  if (!directionArrow) return;
  if (auto* sprite = directionArrow->GetComponent<Engine::SpriteRenderer>()) sprite->Tint.a = opacity;
}

void SwipeSteering::HandlePlayerDeath() {
  if (!IsVisible) return;
  if (directionArrow) directionArrow->SetActive(false);
  IsVisible = false;
  boostTapWindow = 0.0f;
  BoostRequested = false;
}

void SwipeSteering::ResetSteering() {
  IsVisible = false;
  boostTapWindow = 0.0f;
  BoostRequested = false;
  // With both ids forgotten, further drags or the lift of a finger still down match nothing.
  steerPointerId = boostPointerId = -1;
  // Fully faded together with not visible is the state in which UpdateArrow keeps the arrow
  // switched off.
  alpha = 1.0f;
  SetArrowOpacity(0.0f);
  if (directionArrow) directionArrow->SetActive(false);
}

}  // namespace UI::Controls
