/*
 * Turns taps on the settings cards into stored choices and brings the page in line with them. A
 * choice is first handed to ControlScheme or OrientationController; RefreshCards then reads it
 * back, so the cards and practice controls follow the stored value and not the tap. Opening the
 * page runs the same refresh, which also switches practice on, and closing it switches practice
 * off.
 */
#include "UI/SettingsScreen.h"

#include "UI/Controls/ControlScheme.h"
#include "UI/Controls/SwipeSteering.h"
#include "UI/OrientationController.h"
#include "UI/SettingsCardArt.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace UI {

using Controls::ControlScheme;

void SettingsScreen::Open() {
  if (previewWalls) previewWalls->SetActive(true);
  // The callback is tested before it is called, because calling an empty std::function throws;
  // while it is unset the button stays hidden.
  if (privacyButton) privacyButton->SetActive(PrivacyOptionsRequired && PrivacyOptionsRequired());
  RefreshCards();
}

void SettingsScreen::Close() {
  if (previewWalls) previewWalls->SetActive(false);
  ShowPractice(false);
}

bool SettingsScreen::IsJoystickControl() { return ControlScheme::Current() == ControlScheme::Mode::Joystick; }

void SettingsScreen::SelectControlScheme(std::string_view id) {
  ControlScheme::Mode mode;
  if (id == "Joystick") mode = ControlScheme::Mode::Joystick;
  else if (id == "Swipe" || id == "Arrow") mode = ControlScheme::Mode::Arrow;
  else if (id == "Classic") mode = ControlScheme::Mode::Classic;
  else return;
  ControlScheme::SetCurrent(mode);
  RefreshCards();
  if (OrientationController::LogSettingChange) {
    // "Arrow" and "Swipe" both end up in Arrow mode and are logged as "swipe".
    const char* value = mode == ControlScheme::Mode::Arrow ? "swipe" : (mode == ControlScheme::Mode::Joystick ? "joystick" : "classic");
    OrientationController::LogSettingChange("control_scheme", value);
  }
}

void SettingsScreen::SelectPortrait(bool portrait) {
  OrientationController::SetPortrait(portrait);
  RefreshCards();
}

// Only the chosen scheme's copy takes touches; switching schemes lets go of the other one.
void SettingsScreen::ShowPractice(bool shown) {
  const ControlScheme::Mode mode = ControlScheme::Current();
  const bool stick = shown && mode == ControlScheme::Mode::Joystick;
  if (practiceJoystick) practiceJoystick->SetActive(stick);
  if (practiceSideToggle) practiceSideToggle->SetActive(stick);
  // Arrow and Classic share this area; classicMode below tells the steering which of the two is
  // chosen.
  if (practiceSwipeArea) practiceSwipeArea->SetActive(shown && !stick);
  if (practiceSwipeSteering) {
    practiceSwipeSteering->classicMode = mode == ControlScheme::Mode::Classic;
    practiceSwipeSteering->ResetSteering();
  }
}

void SettingsScreen::RefreshCards() {
  ShowPractice(true);
  if (continueButton) continueButton->SetActive(GetGameObject().FindChild("BackButton") == nullptr);
  const ControlScheme::Mode mode = ControlScheme::Current();
  Highlight(joystickCard, mode == ControlScheme::Mode::Joystick);
  Highlight(swipeCard, mode == ControlScheme::Mode::Arrow);
  Highlight(classicCard, mode == ControlScheme::Mode::Classic);
  const bool portrait = OrientationController::PortraitChosen();
  Highlight(portraitCard, portrait);
  Highlight(landscapeCard, !portrait);
}

void SettingsScreen::Highlight(Engine::Image* card, bool selected) {
  if (!card) return;
  Engine::GameObject& object = card->GetGameObject();
  auto* group = object.GetComponent<Engine::CanvasGroup>();
  if (auto* art = object.GetComponent<SettingsCardArt>()) {
    art->SetSelected(selected);
    // SettingsCardArt is told about the selection itself, so a CanvasGroup already on the card
    // goes to full opacity instead of dimming it to 0.55 as well; none is added here.
    if (group) group->Alpha = 1.0f;
    return;
  }
  if (!group) group = object.AddComponent<Engine::CanvasGroup>();
  group->Alpha = selected ? 1.0f : UnselectedAlpha;
  if (Engine::GameObject* ring = object.FindChild("SelectRing")) ring->SetActive(selected);
}

}  // namespace UI
