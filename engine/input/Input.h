#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector.h"

namespace Engine {

enum class PointerPhase { Began, Moved, Stationary, Ended };

// One finger or the mouse (id 0), in screen pixels with the origin at the bottom left.
struct Pointer {
  int Id = 0;
  Vector2 Position;
  Vector2 Delta;
  PointerPhase Phase = PointerPhase::Began;
};

// Editing keys a text field reacts to.
enum class Key { Backspace, Enter };

// What one text-editing event of the frame did: typed or pasted text (see `Input::TextOf`) or an
// editing key. Events keep the order the user made them in.
enum class TextInputKind { Typed, Pasted, Backspace, Enter };
struct TextInputEvent {
  TextInputKind Kind = TextInputKind::Typed;
  std::size_t Offset = 0;  // the event's text within the frame's text buffer
  std::size_t Length = 0;
};

// The frame's pointer and key state. Backends (or tests) report events between frames; the
// runtime calls `EndFrame` after the frame so that ended pointers disappear and begun ones settle.
class Input {
 public:
  static const std::vector<Pointer>& Pointers() { return pointers; }
  static const Pointer* FindPointer(int id);
  static bool BackPressed() { return backPressed; }

  static void PointerDown(int id, Vector2 position);
  static void PointerMove(int id, Vector2 position);
  static void PointerUp(int id, Vector2 position);
  static void PressBack() { backPressed = true; }

  // Text editing: UTF-8 text as the keyboard or IME produced it, the clipboard's text on a paste
  // shortcut, and editing keys. The backend reports them; a focused text field consumes them.
  static void TypeText(std::string_view utf8);
  static void Paste(std::string_view utf8);
  static void PressKey(Key key);
  static const std::vector<TextInputEvent>& TextInput() { return textEvents; }
  static std::string_view TextOf(const TextInputEvent& event);
  // Set while a text field has focus, so that a backend can open its text input (or an on-screen
  // keyboard) only then.
  static bool TextInputWanted() { return textInputWanted; }
  static void SetTextInputWanted(bool value) { textInputWanted = value; }

  static void EndFrame();
  static void Reset();

 private:
  static inline std::vector<Pointer> pointers;
  static inline bool backPressed = false;
  static inline std::vector<TextInputEvent> textEvents;
  static inline std::string typedText;
  static inline bool textInputWanted = false;
};

}  // namespace Engine
