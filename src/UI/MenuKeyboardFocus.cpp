/*
 * Keeps one focus index over a page's buttons and turns key and pad presses into button clicks.
 * `Start` builds a hidden frame for each button, so `frames` and `buttons` share their indices and
 * `buttons` has to be filled before it runs. Each update first drops the focus if no button is
 * interactable, then moves it, then handles a press, so a move and a press in the same frame act
 * on the newly focused button.
 */
#include "UI/MenuKeyboardFocus.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace UI {
namespace {

using Engine::GamepadButton;
using Engine::Input;
using Engine::KeyCode;

constexpr float FramePadding = 6.0f;
constexpr Engine::Color FrameColor{1.0f, 1.0f, 1.0f, 0.3f};

bool PadPressed(GamepadButton button) { return Input::Gamepad().Pressed[static_cast<std::size_t>(button)]; }

}  // namespace

void MenuKeyboardFocus::Start() {
  frames.clear();
  for (Engine::Button* button : buttons) {
    Engine::GameObject* frame = GetScene().CreateObject("FocusFrame", &button->GetGameObject());
    auto* rect = frame->AddComponent<Engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    // With the anchors on the button's corners the size delta is extra size: padding 6 makes the
    // frame 12 units wider and taller than the button.
    rect->SizeDelta = {2.0f * FramePadding, 2.0f * FramePadding};
    auto* image = frame->AddComponent<Engine::Image>();
    image->Tint = FrameColor;
    image->RaycastTarget = false;
    frame->SetActive(false);
    frames.push_back(frame);
  }
}

void MenuKeyboardFocus::Update() {
  const bool usable = std::any_of(buttons.begin(), buttons.end(), [](const Engine::Button* b) { return b->IsInteractable(); });
  if (!usable) {
    ShowFrame(focused, false);
    focused = -1;
    return;
  }
  if (Input::WasKeyPressed(KeyCode::Tab)) MoveFocus(Input::IsKeyHeld(KeyCode::Shift) ? -1 : 1);
  if (PadPressed(GamepadButton::DpadDown)) MoveFocus(1);
  if (PadPressed(GamepadButton::DpadUp)) MoveFocus(-1);
  const bool press = Input::WasKeyPressed(KeyCode::Enter) || PadPressed(GamepadButton::A) || PadPressed(GamepadButton::Start);
  if (!press) return;
  Engine::Button* target = focused >= 0 ? buttons[static_cast<std::size_t>(focused)] : defaultButton;
  if (target && target->IsInteractable()) target->OnClick.Invoke();
}

void MenuKeyboardFocus::OnDisable() {
  ShowFrame(focused, false);
  focused = -1;
}

void MenuKeyboardFocus::MoveFocus(int step) {
  const int count = static_cast<int>(buttons.size());
  if (count == 0) return;
  ShowFrame(focused, false);
  // From no focus, forward starts at the first button and backward at the last.
  int next = focused < 0 ? (step > 0 ? 0 : count - 1) : focused + step;
  for (int tries = 0; tries < count; ++tries, next += step) {
    // The second modulo wraps backward steps, since -1 % 4 is -1 in C++: with four buttons -1
    // becomes (-1 + 4) % 4 = 3, and 4 becomes 0.
    next = (next % count + count) % count;
    if (buttons[static_cast<std::size_t>(next)]->IsInteractable()) break;
  }
  focused = next;
  ShowFrame(focused, true);
}

void MenuKeyboardFocus::ShowFrame(int index, bool shown) {
  if (index < 0 || index >= static_cast<int>(frames.size())) return;
  frames[static_cast<std::size_t>(index)]->SetActive(shown);
}

}  // namespace UI
