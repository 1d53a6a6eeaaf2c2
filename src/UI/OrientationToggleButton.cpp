/*
 * A click flips the persisted orientation through the controller, and the icon is then turned to
 * match the new choice.
 */
#include "UI/OrientationToggleButton.h"

#include "UI/OrientationController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace UI {

void OrientationToggleButton::Awake() {
  if (auto* button = GetGameObject().GetComponent<Engine::Button>()) button->OnClick.AddListener([this] { Toggle(); });
}

// The choice may have changed while the button was disabled, so the icon is set again here.
void OrientationToggleButton::OnEnable() { Refresh(); }

void OrientationToggleButton::Toggle() {
  OrientationController::ToggleMode();
  Refresh();
}

void OrientationToggleButton::Refresh() {
  if (icon) icon->GetTransform().SetLocalRotation(OrientationController::PortraitChosen() ? 90.0f : 0.0f);
}

}  // namespace UI
