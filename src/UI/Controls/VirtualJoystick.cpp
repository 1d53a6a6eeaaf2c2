/*
 * Shows a stick where the first finger lands and writes its heading and boost into the steering
 * intent. Start builds an invisible touch zone whose PointerRelay feeds the down, drag and up
 * handlers. UpdateStick measures the finger against the base's centre, so the base has to be
 * placed before it runs. Boost can come from a double tap, a second finger or the boost button,
 * and when one of these ends the handlers check which others still hold it.
 */
#include "UI/Controls/VirtualJoystick.h"

#include <algorithm>
#include <cmath>

#include "UI/Controls/PointerRelay.h"
#include "UI/OrientationController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace UI::Controls {
namespace {

using Engine::Vector2;

// The stick art only shows the stick; touches belong to the zone behind it.
void StopCatchingRays(Engine::RectTransform* rect) {
  if (!rect) return;
  if (auto* graphic = rect->GetGameObject().GetComponent<Engine::Graphic>()) graphic->RaycastTarget = false;
}

}  // namespace

void VirtualJoystick::ResetInput() {
  if (steering) steering->Release();
}

void VirtualJoystick::HoldBoost(bool held) {
  if (steering) steering->Boost = held;
}

void VirtualJoystick::Awake() { ResetInput(); }

void VirtualJoystick::Start() {
  // Boost is a double tap or a second finger; a dedicated button is not shown.
  if (Engine::GameObject* boostArea = GetGameObject().FindChild("BoostArea")) boostArea->SetActive(false);
  CreateTouchZone();
  StopCatchingRays(stickBase);
  StopCatchingRays(stickKnob);
  ShowStick(false);
}

void VirtualJoystick::CreateTouchZone() {
  // Keeps a second call from stacking another zone and relay.
  if (touchZone) return;
  Engine::GameObject* zone = GetScene().CreateObject("FloatingStickZone", &GetGameObject());
  // Behind the stick's art, so that it catches only the touches nothing in front of it takes.
  zone->SetAsFirstSibling();
  touchZone = zone->AddComponent<Engine::RectTransform>();
  auto* image = zone->AddComponent<Engine::Image>();
  // Fully transparent: the image is there to receive touches, not to be seen.
  image->Tint = {0.0f, 0.0f, 0.0f, 0.0f};
  image->RaycastTarget = true;
  auto* relay = zone->AddComponent<PointerRelay>();
  relay->Down = [this](int id, Vector2 at) { OnStickDown(id, at); };
  relay->Drag = [this](int id, Vector2 at, Vector2) { OnStickDrag(id, at); };
  relay->Up = [this](int id, Vector2 at) { OnStickUp(id, at); };
}

void VirtualJoystick::Update() {
  if (touchZone) {
    const auto* own = GetGameObject().GetComponent<Engine::RectTransform>();
    // The zone is a child of this object, so this object's own offset is cancelled to keep the
    // zone centred on the canvas: at (-300, -200) the zone goes to (300, 200). Repeating it every
    // frame follows changes of the canvas size.
    touchZone->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    touchZone->SizeDelta = OrientationController::CanvasHalfSize() * 2.0f;
    touchZone->AnchoredPosition = own ? -own->AnchoredPosition : Vector2{};
  }
  boostTapTimeLeft = std::max(0.0f, boostTapTimeLeft - Engine::Time::UnscaledDeltaTime());
}

void VirtualJoystick::OnDisable() {
  ResetInput();
  // Forgetting the fingers makes a later drag or lift of theirs match nothing, so it cannot write
  // to the released intent.
  steerPointerId = boostPointerId = -1;
  boostButtonHeld = false;
  boostTapTimeLeft = 0.0f;
  SendStickHome();
  ShowStick(false);
}

float VirtualJoystick::PixelsPerUnit() const {
  const Engine::Canvas* canvas = stickBase ? stickBase->GetCanvas() : nullptr;
  return canvas ? canvas->ScaleFactor() : 1.0f / OrientationController::PixelScale();
}

void VirtualJoystick::OnStickDown(int pointerId, Vector2 position) {
  if (steerPointerId < 0) {
    steerPointerId = pointerId;
    ShowStick(true);
    if (stickBase) {
      // Half the base's width in screen pixels; the absolute value keeps it positive under a
      // mirrored scale. A 200 unit base at scale 1 with 2 pixels per unit gives 200, so on a 1000
      // pixel wide screen its centre stays between 200 and 800.
      const float half = stickBase->Size().x * 0.5f * std::fabs(stickBase->GetTransform().LossyScale().x) * PixelsPerUnit();
      const float w = static_cast<float>(Engine::Screen::Width());
      const float h = static_cast<float>(Engine::Screen::Height());
      // A base wider than the screen is centred rather than pushed off one side.
      const Vector2 at{half * 2 <= w ? Engine::Mathf::Clamp(position.x, half, w - half) : w * 0.5f,
                       half * 2 <= h ? Engine::Mathf::Clamp(position.y, half, h - half) : h * 0.5f};
      if (const Engine::Canvas* canvas = stickBase->GetCanvas()) {
        const Vector2 canvasPoint = canvas->ScreenToCanvas(at);
        stickBase->SetPosition(canvasPoint);
        if (stickKnob) stickKnob->SetPosition(canvasPoint);
      }
    }
    // Uses the finger's real position, not the clamped one: a finger at x 50 whose base was held
    // at 200 steers left at once.
    UpdateStick(position);
    // The first tap opens the window and a second one inside it boosts until that finger lifts,
    // unless another finger or the button takes over.
    if (boostTapTimeLeft > 0) {
      HoldBoost(true);
    } else {
      boostTapTimeLeft = BoostTapWindow;
    }
  } else if (boostPointerId < 0) {
    boostPointerId = pointerId;
    HoldBoost(true);
  }
}

void VirtualJoystick::OnStickDrag(int pointerId, Vector2 position) {
  if (pointerId == steerPointerId) UpdateStick(position);
}

void VirtualJoystick::UpdateStick(Vector2 position) {
  const Engine::Canvas* canvas = stickBase ? stickBase->GetCanvas() : nullptr;
  // Without a canvas the finger counts as its own centre, which leads to the zero-length case
  // below and leaves the heading alone.
  const Vector2 centre = canvas ? canvas->CanvasToScreen(stickBase->Position()) : position;
  const Vector2 offset = position - centre;
  const float length = offset.Magnitude();
  if (length <= 0) {
    // A finger on the stick's centre holds the heading it had.
    if (steering) steering->HasHeading = true;
    return;
  }
  const Vector2 unit = offset / length;
  // Only the angle matters; pushing the stick further does not turn the snake faster.
  if (steering) steering->Aim(std::atan2(unit.y, unit.x) * Engine::Mathf::Rad2Deg);
  if (!canvas || !stickKnob) return;
  const float w = static_cast<float>(Engine::Screen::Width());
  const float h = static_cast<float>(Engine::Screen::Height());
  // The knob's furthest travel in pixels, growing with the shorter screen side. A 200 unit base
  // and an 80 unit knob on a 1200 pixel side give 120 * 0.48 * 2 = 115.2. A knob wider than its
  // base makes this negative, and the next line then keeps it at the centre.
  const float maximum = (stickBase->Size().x - stickKnob->Size().x) * 0.48f * (std::min(w, h) / 600.0f);
  const Vector2 knobAt = length > maximum ? centre + unit * std::max(maximum, 0.0f) : position;
  stickKnob->SetPosition(canvas->ScreenToCanvas(knobAt));
}

void VirtualJoystick::OnStickUp(int pointerId, Vector2) {
  if (pointerId == steerPointerId) {
    steerPointerId = -1;
    // Clears the heading alone, since a full release would also end a boost held by the second
    // finger or the button.
    if (steering) steering->HasHeading = false;
    SendStickHome();
    ShowStick(false);
    if (boostPointerId < 0) HoldBoost(boostButtonHeld);
  } else if (pointerId == boostPointerId) {
    boostPointerId = -1;
    // Falls back to the button's state, which also ends a boost begun by a double tap of the
    // steering finger.
    HoldBoost(boostButtonHeld);
  }
}

void VirtualJoystick::OnBoostDown() {
  boostButtonHeld = true;
  HoldBoost(true);
}

void VirtualJoystick::OnBoostUp() {
  boostButtonHeld = false;
  // A second finger still down keeps the boost on after the button is let go.
  HoldBoost(boostPointerId >= 0);
}

void VirtualJoystick::ShowStick(bool shown) {
  if (stickBase) stickBase->GetGameObject().SetActive(shown);
  if (stickKnob) stickKnob->GetGameObject().SetActive(shown);
}

void VirtualJoystick::SendStickHome() {
  if (!stickBase) return;
  stickBase->AnchoredPosition = {};
  // The knob copies the base's position, so the base has to go home first.
  if (stickKnob) stickKnob->SetPosition(stickBase->Position());
}

}  // namespace UI::Controls
