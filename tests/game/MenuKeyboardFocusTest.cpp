/*
 * Drives a page of three buttons by keyboard and gamepad and checks which one is focused, framed
 * and clicked. Keys are set as held or released on the shared Input, and the focus component acts
 * on them when a frame runs, so each change needs a frame before its effect can be read.
 * FocusedIndex is -1 while nothing has the focus.
 */
#include "UI/MenuKeyboardFocus.h"

#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace {

using Engine::Input;
using Engine::KeyCode;

// A page of three buttons (each counting its clicks) with the keyboard focus on it.
class MenuKeyboardFocusTest : public LayoutFixture {
 protected:
  MenuKeyboardFocusTest() {
    page = AddRect("Page", {600, 600});
    group = page->GetGameObject().AddComponent<Engine::CanvasGroup>();
    for (int i = 0; i < 3; ++i) {
      Engine::RectTransform* rect = AddRect("Button" + std::to_string(i), {200, 60}, {0, 100.0f - 100.0f * static_cast<float>(i)}, &page->GetGameObject());
      rect->GetGameObject().AddComponent<Engine::Image>();
      auto* button = rect->GetGameObject().AddComponent<Engine::Button>();
      button->OnClick.AddListener([this, i] { ++clicks[static_cast<std::size_t>(i)]; });
      buttons.push_back(button);
    }
    focus = page->GetGameObject().AddComponent<UI::MenuKeyboardFocus>();
    focus->buttons = buttons;
    // The middle button, so that a press of the default cannot be mistaken for one of the first
    // button, where Tab starts.
    focus->defaultButton = buttons[1];
    Frames(1);
  }

  // The second frame sees the key released; without it, two taps in a row would look like one long
  // press.
  void Tap(KeyCode key) {
    Input::SetKeyHeld(key, true);
    Frames(1);
    Input::SetKeyHeld(key, false);
    Frames(1);
  }

  bool FrameShown(int button) const {
    const Engine::GameObject* frame = buttons[static_cast<std::size_t>(button)]->GetGameObject().FindChild("FocusFrame");
    // A button may have no FocusFrame child at all, which counts as not shown.
    return frame && frame->ActiveSelf();
  }

  Engine::RectTransform* page = nullptr;
  Engine::CanvasGroup* group = nullptr;
  std::vector<Engine::Button*> buttons;
  std::vector<int> clicks = std::vector<int>(3, 0);
  UI::MenuKeyboardFocus* focus = nullptr;
};

TEST_F(MenuKeyboardFocusTest, EnterPressesTheDefaultButtonUntilTabMovesTheFocus) {
  Tap(KeyCode::Enter);
  EXPECT_EQ(clicks, (std::vector<int>{0, 1, 0}));
  EXPECT_FALSE(FrameShown(0) || FrameShown(1) || FrameShown(2)) << "no focus shown before Tab";

  Tap(KeyCode::Tab);
  Tap(KeyCode::Tab);
  // The first Tab goes to button 0 and not to the default, so the second one reaches 1.
  EXPECT_EQ(focus->FocusedIndex(), 1);
  EXPECT_TRUE(FrameShown(1));
  EXPECT_FALSE(FrameShown(0));
  Tap(KeyCode::Tab);
  Tap(KeyCode::Tab);
  EXPECT_EQ(focus->FocusedIndex(), 0) << "round from the last to the first";
  Tap(KeyCode::Enter);
  EXPECT_EQ(clicks, (std::vector<int>{1, 1, 0}));

  // Shift+Tab goes back.
  Input::SetKeyHeld(KeyCode::Shift, true);
  // Shift stays held through both frames of the tap; from button 0 the focus goes round to the
  // last one.
  Tap(KeyCode::Tab);
  Input::SetKeyHeld(KeyCode::Shift, false);
  EXPECT_EQ(focus->FocusedIndex(), 2);
}

TEST_F(MenuKeyboardFocusTest, TheFocusSkipsDisabledButtonsAndLeavesAHiddenPage) {
  buttons[0]->Interactable = false;
  Tap(KeyCode::Tab);
  EXPECT_EQ(focus->FocusedIndex(), 1);

  group->Interactable = false;  // the page fades out
  Frames(1);
  EXPECT_EQ(focus->FocusedIndex(), -1);
  EXPECT_FALSE(FrameShown(1));
  // Enter must not fall back to the default button while the page's group is not interactable.
  Tap(KeyCode::Enter);
  Tap(KeyCode::Tab);
  EXPECT_EQ(clicks, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(focus->FocusedIndex(), -1);
}

TEST_F(MenuKeyboardFocusTest, APadMovesWithTheDpadAndPressesWithA) {
  Input::SetGamepadConnected(true);
  Input::SetGamepadButton(Engine::GamepadButton::DpadUp, true);
  Frames(1);
  // With no focus yet, going up enters the page from its end.
  EXPECT_EQ(focus->FocusedIndex(), 2);
  Input::SetGamepadButton(Engine::GamepadButton::DpadUp, false);
  Input::SetGamepadButton(Engine::GamepadButton::A, true);
  Frames(1);
  EXPECT_EQ(clicks, (std::vector<int>{0, 0, 1}));
}

}  // namespace
