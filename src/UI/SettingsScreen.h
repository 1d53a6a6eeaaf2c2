#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Component.h"

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

namespace UI {

namespace Controls {
class SwipeSteering;
}

// The settings page: three steering cards (joystick, swipe, classic) and two orientation cards
// (portrait, landscape). Every choice is stored at once by the code that owns the setting, so the
// page has nothing to save when it closes. While it is open the preview snake's walls show, and
// the page is a practice area: the practice copy of the chosen steering (with the stick-side
// switch for the stick) steers the preview snake. A privacy-options button shows when the player's
// region lets them change their advertising consent.
class SettingsScreen : public Engine::Component {
 public:
  static constexpr float UnselectedAlpha = 0.55f;

  void Open();
  void Close();
  // Bound to the steering cards: "Joystick", "Swipe" (or "Arrow"), "Classic"; others are ignored.
  void SelectControlScheme(std::string_view id);
  // Bound to the orientation cards.
  void SelectPortrait(bool portrait);
  static bool IsJoystickControl();

  Engine::GameObject* previewWalls = nullptr;
  Engine::GameObject* practiceJoystick = nullptr;
  Engine::GameObject* practiceSwipeArea = nullptr;
  Engine::GameObject* practiceSideToggle = nullptr;
  Controls::SwipeSteering* practiceSwipeSteering = nullptr;
  Engine::Image* joystickCard = nullptr;
  Engine::Image* swipeCard = nullptr;
  Engine::Image* classicCard = nullptr;
  Engine::Image* portraitCard = nullptr;
  Engine::Image* landscapeCard = nullptr;
  Engine::GameObject* continueButton = nullptr;
  Engine::GameObject* privacyButton = nullptr;
  // Whether the consent form may be opened again from here; unset means never.
  std::function<bool()> PrivacyOptionsRequired;

 private:
  void RefreshCards();
  void ShowPractice(bool shown);
  static void Highlight(Engine::Image* card, bool selected);
};

}  // namespace UI
