#pragma once

#include <array>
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

// Keys the game reads as held or just pressed (steering, menus). Letters are the keys at those
// places on a QWERTY keyboard, whatever the layout; both Shift keys are one.
enum class KeyCode { Left, Right, Up, Down, W, A, S, D, Space, Shift, Enter, Tab, Count };

// Buttons of a gamepad by their place on an Xbox-style pad (A at the bottom, B on the right).
enum class GamepadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count };

// The gamepad the player is using: its left stick (each axis -1..1, y up, no dead zone applied),
// its triggers (0..1) and buttons. With no gamepad connected everything is at rest.
struct GamepadState {
  bool Connected = false;
  Vector2 LeftStick;
  float LeftTrigger = 0.0f;
  float RightTrigger = 0.0f;
  std::array<bool, static_cast<std::size_t>(GamepadButton::Count)> Held{};
  std::array<bool, static_cast<std::size_t>(GamepadButton::Count)> Pressed{};  // went down this frame
};

// The frame's pointer and key state. Backends (or tests) report events between frames; the
// runtime calls `EndFrame` after the frame so that ended pointers disappear and begun ones settle.
class Input {
 public:
  static const std::vector<Pointer>& Pointers() { return pointers; }
  static const Pointer* FindPointer(int id);
  static bool BackPressed() { return backPressed; }

  // A pointer has one phase per frame: a press that follows the pointer's release within the same
  // frame (a quick tap after letting go, on a slow frame) is held back, with whatever that pointer
  // does after it, and reported in the next frame, so neither the release nor the tap is lost.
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

  // Keys and the gamepad, as the backend reports them. A key or button pressed and released within
  // one frame still counts as pressed in that frame.
  static bool IsKeyHeld(KeyCode key) { return keysHeld[Index(key)]; }
  static bool WasKeyPressed(KeyCode key) { return keysPressed[Index(key)]; }
  static void SetKeyHeld(KeyCode key, bool held);
  static void ReleaseAllKeys();
  static const GamepadState& Gamepad() { return gamepad; }
  static void SetGamepadConnected(bool connected);
  static void SetGamepadStick(Vector2 stick) { gamepad.LeftStick = stick; }
  static void SetGamepadTriggers(float left, float right);
  static void SetGamepadButton(GamepadButton button, bool held);

  static void EndFrame();
  static void Reset();

 private:
  enum class PointerEventKind { Down, Move, Up };
  struct PointerEvent {
    PointerEventKind Kind;
    int Id;
    Vector2 Position;
  };
  // Holds the event back for the next frame when its pointer was released in this frame; true
  // when it did.
  static bool DeferIfReleased(PointerEventKind kind, int id, Vector2 position);

  static inline std::vector<Pointer> pointers;
  static inline std::vector<PointerEvent> deferred;   // for the next frame, in order
  static inline std::vector<PointerEvent> replaying;  // the previous frame's, being reported
  static inline bool backPressed = false;
  static inline std::vector<TextInputEvent> textEvents;
  static inline std::string typedText;
  static inline bool textInputWanted = false;

  static constexpr std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
  static inline std::array<bool, static_cast<std::size_t>(KeyCode::Count)> keysHeld{};
  static inline std::array<bool, static_cast<std::size_t>(KeyCode::Count)> keysPressed{};
  static inline GamepadState gamepad;
};

}  // namespace Engine
