#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

namespace UI {

// The settings page: three steering cards (joystick, swipe, classic) and two orientation cards
// (portrait, landscape). Every choice is stored at once by the code that owns the setting, so the
// page has nothing to save when it closes. While it is open the preview snake's walls show.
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
  Engine::GameObject* practiceSwipeSteering = nullptr;
  Engine::Image* joystickCard = nullptr;
  Engine::Image* swipeCard = nullptr;
  Engine::Image* classicCard = nullptr;
  Engine::Image* portraitCard = nullptr;
  Engine::Image* landscapeCard = nullptr;
  Engine::GameObject* continueButton = nullptr;

 private:
  void RefreshCards();
  static void Highlight(Engine::Image* card, bool selected);
};

}  // namespace UI
