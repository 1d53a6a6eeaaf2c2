/*
 * Everything that enters the value, typed or set by code, passes through `Insert`, which filters
 * and limits it. While focused, `Update` applies the frame's input events in order and raises
 * `OnValueChanged` once for the batch. Focus changes only in `ActivateInputField` and
 * `DeactivateInputField`, which also tell `Input` whether text input is wanted.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace Engine {

void InputField::Start() { RefreshDisplay(); }

bool InputField::IsInteractable() const { return Interactable && CanvasGroup::Resolve(GetGameObject()).Interactable; }

void InputField::SetText(std::string_view text) {
  const std::string before = value;
  value.clear();
  Insert(text);
  if (value != before) Changed();
}

// The length is counted once and then tracked. With a limit of 3 and the value "ab", inserting
// "c", a line feed and "d" appends "c", skips the line feed uncounted and stops at "d".
bool InputField::Insert(std::string_view text) {
  std::size_t length = CharacterLimit > 0 ? Utf8::Length(value) : 0;
  bool added = false;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const char32_t c = Utf8::Next(text, at);
    if (c < 0x20 || c == 0x7F) continue;
    if (CharacterLimit > 0 && length >= static_cast<std::size_t>(CharacterLimit)) break;
    value.append(text.substr(start, at - start));
    ++length;
    added = true;
  }
  return added;
}

void InputField::Changed() {
  RefreshDisplay();
  OnValueChanged.Invoke(value);
}

void InputField::RefreshDisplay() {
  if (TextComponent) TextComponent->SetText(value);
  if (Placeholder) Placeholder->SetEnabled(value.empty());
}

void InputField::ActivateInputField() {
  if (focused || !IsInteractable()) return;
  focused = true;
  Input::SetTextInputWanted(true);
}

void InputField::DeactivateInputField() {
  if (!focused) return;
  // Cleared before the event is raised, so a handler that calls back in here returns early instead
  // of raising `OnEndEdit` again.
  focused = false;
  Input::SetTextInputWanted(false);
  OnEndEdit.Invoke(value);
}

void InputField::OnPointerDown(const PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() { ActivateInputField(); }

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Update() {
  if (!focused) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  bool changed = false;
  for (const TextInputEvent& event : Input::TextInput()) {
    if (event.Kind == TextInputKind::Enter) {
      // Pending edits are reported first, so listeners get `OnValueChanged` before `OnEndEdit`;
      // events after Enter are not applied.
      if (changed) Changed();
      DeactivateInputField();
      return;
    }
    if (event.Kind == TextInputKind::Backspace) {
      // The edit stands left of `||` so that it still runs when `changed` is already true.
      changed = Utf8::PopBack(value) || changed;
    } else {
      changed = Insert(Input::TextOf(event)) || changed;
    }
  }
  if (changed) Changed();
}

}  // namespace Engine
