/*
 * Tracks which pointer holds the button, turns that into a tint and raises the click event.
 * Pointer handlers change the pressed state and retint at once, while the click handler only
 * checks interactability and relies on its caller to decide what counts as a click.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void Button::Awake() {
  if (!TargetGraphic) TargetGraphic = GetGameObject().GetComponent<Graphic>();
}

bool Button::IsInteractable() const { return Interactable && CanvasGroup::Resolve(GetGameObject()).Interactable; }

Color Button::CurrentTint() const {
  if (!IsInteractable()) return DisabledColor;
  return pressed ? PressedColor : NormalColor;
}

void Button::ApplyTint() {
  if (TargetGraphic) TargetGraphic->SetStateTint(CurrentTint());
}

// A canvas group above can change interactability without notifying the button, so the tint is
// recomputed here.
void Button::LateUpdate() { ApplyTint(); }

void Button::OnDisable() {
  pressed = false;
  pressedBy = -1;
  ApplyTint();
}

void Button::OnPointerDown(const PointerEventData& data) {
  if (!IsInteractable() || pressed) return;
  pressed = true;
  pressedBy = data.PointerId;
  ApplyTint();
}

void Button::OnPointerUp(const PointerEventData& data) {
  // Only the pointer that pressed the button releases it; a second finger lifting changes nothing.
  if (data.PointerId != pressedBy) return;
  pressed = false;
  pressedBy = -1;
  ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) OnClick.Invoke();
}

}  // namespace Engine
