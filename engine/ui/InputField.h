#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

class Graphic;
class Text;

// A one-line text field. A pointer down on it (or selecting it) gives it focus; while focused it
// takes the frame's typed and pasted text from `Input` (line breaks and other control characters
// dropped, cut off at `CharacterLimit` characters when that is above 0) and Backspace removes the
// last character (whole UTF-8 characters; the caret is always at the end). Enter, selecting
// something else or disabling the field ends the edit and raises `OnEndEdit` with the text.
// The value shows in `TextComponent`; `Placeholder` shows only while the value is empty.
class InputField : public Component, public IPointerDownHandler, public ISelectHandler, public IDeselectHandler {
 public:
  void Start() override;
  void Update() override;
  void OnDisable() override;

  void OnPointerDown(const PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;

  const std::string& GetText() const { return value; }
  // Sets the value (cut off at the limit) without ending an edit.
  void SetText(std::string_view text);
  bool IsFocused() const { return focused; }
  bool IsInteractable() const;
  void ActivateInputField();
  void DeactivateInputField();

  Text* TextComponent = nullptr;
  Graphic* Placeholder = nullptr;
  int CharacterLimit = 0;
  bool Interactable = true;
  UiEvent<const std::string&> OnValueChanged;
  UiEvent<const std::string&> OnEndEdit;

 private:
  // Appends what fits of `text`; true when anything was added.
  bool Insert(std::string_view text);
  void Changed();
  void RefreshDisplay();

  std::string value;
  bool focused = false;
};

}  // namespace Engine
