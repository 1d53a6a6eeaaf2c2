#include "UI/Controls/ControlSideToggle.h"
#include "Settings/StoredSettings.h"

#include <cmath>

#include "UI/Controls/ControlScheme.h"
#include "UI/ScreenEdgeAnchor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace UI::Controls {

void ControlSideToggle::Update() {
  if (popProgress <= 1.0f) StepPop();
}

void ControlSideToggle::ToggleSide() {
  popProgress = 0.0f;
  stickOnLeft = !stickOnLeft;
  // Flushed with the next store save; a lost side is harmless.
  Engine::PlayerPrefs::SetInt(Settings::PlayerPrefsKeys::JoystickOnLeft.Name, stickOnLeft ? 1 : 0);
  ApplySide();
}

void ControlSideToggle::ApplySavedSide() {
  stickOnLeft = Settings::Read(Settings::PlayerPrefsKeys::JoystickOnLeft) == 1;
  ApplySide();
  StepPop();
}

void ControlSideToggle::ApplySide() {
  const int stickOffset = stickOnLeft ? EdgeOffset : -EdgeOffset;
  if (stickArea) {
    stickArea->edgeOffsetX = stickOffset;
    stickArea->Reapply();
  }
  if (boostArea) {
    boostArea->edgeOffsetX = -stickOffset;
    boostArea->Reapply();
  }
}

// An interface animation: it runs on unscaled time so it also plays while the game is frozen.
void ControlSideToggle::StepPop() {
  popProgress += 4.0f * Engine::Time::UnscaledDeltaTime();
  const float p = Engine::Mathf::Clamp01(popProgress);
  if (!icon) return;
  icon->AnchoredPosition = {};
  const float s = 1.0f + 0.15f * std::sin(Engine::Mathf::Pi * p);
  icon->GetTransform().SetLocalScale({s, s, 1.0f});
}

}  // namespace UI::Controls
