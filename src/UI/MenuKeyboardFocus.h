#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace UI {

// A menu page used from the keyboard or a gamepad. Tab (Shift+Tab backwards) or the pad's d-pad
// moves the focus between the page's buttons in their order, shown by a light frame over the
// focused one; Enter (or the pad's A or Start) presses the focused button, or `defaultButton`
// while none has the focus. It acts only while its buttons can be pressed (the page is shown).
// The frames are built the first time the page runs, one per button.
class MenuKeyboardFocus : public Engine::Component {
 public:
  void Start() override;
  void Update() override;
  void OnDisable() override;

  // Focused buttons' index in `buttons`, -1 for none.
  int FocusedIndex() const { return focused; }

  std::vector<Engine::Button*> buttons;  // in focus order
  Engine::Button* defaultButton = nullptr;

 private:
  void MoveFocus(int step);
  void ShowFrame(int index, bool shown);

  std::vector<Engine::GameObject*> frames;
  int focused = -1;
};

}  // namespace UI
