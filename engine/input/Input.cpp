/*
 * Collects pointer, text, key and gamepad input during a frame until EndFrame clears the parts
 * that last one frame. Pointer events pass through DeferIfReleased, which holds back a press that
 * follows a release in the same frame, so that the Ended phase can be seen before the next Began;
 * EndFrame then replays what was held back. Held keys and buttons carry over, while pressed flags
 * and text do not.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace Engine {

const Pointer* Input::FindPointer(int id) {
  for (const Pointer& p : pointers) {
    if (p.Id == id) return &p;
  }
  return nullptr;
}

// Once a Down is held back, later events of that id queue behind it to keep their order. Down, Up,
// Down, Up in one frame shows the first pair now and the second after EndFrame.
bool Input::DeferIfReleased(PointerEventKind kind, int id, Vector2 position) {
  const bool waiting = std::any_of(deferred.begin(), deferred.end(), [id](const PointerEvent& e) { return e.Id == id; });
  const Pointer* current = FindPointer(id);
  const bool releasedThisFrame = kind == PointerEventKind::Down && current && current->Phase == PointerPhase::Ended;
  if (!waiting && !releasedThisFrame) return false;
  deferred.push_back({kind, id, position});
  return true;
}

void Input::PointerDown(int id, Vector2 position) {
  if (DeferIfReleased(PointerEventKind::Down, id, position)) return;
  for (Pointer& p : pointers) {
    if (p.Id == id) {
      p.Delta = position - p.Position;
      p.Position = position;
      p.Phase = PointerPhase::Began;
      return;
    }
  }
  pointers.push_back({id, position, {}, PointerPhase::Began});
}

void Input::PointerMove(int id, Vector2 position) {
  if (DeferIfReleased(PointerEventKind::Move, id, position)) return;
  for (Pointer& p : pointers) {
    if (p.Id != id || p.Phase == PointerPhase::Ended) continue;
    // Adds up over the frame: moves from 0 to 3 to 5 leave a delta of 5, not 2.
    p.Delta += position - p.Position;
    p.Position = position;
    // Began outlasts moves in the same frame, or the press would go unseen.
    if (p.Phase != PointerPhase::Began) p.Phase = PointerPhase::Moved;
  }
}

void Input::PointerUp(int id, Vector2 position) {
  if (DeferIfReleased(PointerEventKind::Up, id, position)) return;
  for (Pointer& p : pointers) {
    if (p.Id != id) continue;
    p.Delta += position - p.Position;
    p.Position = position;
    p.Phase = PointerPhase::Ended;
  }
}

void Input::TypeText(std::string_view utf8) {
  if (utf8.empty()) return;
  // The offset is taken before the append, so it marks where these bytes will start.
  textEvents.push_back({TextInputKind::Typed, typedText.size(), utf8.size()});
  typedText.append(utf8);
}

void Input::Paste(std::string_view utf8) {
  if (utf8.empty()) return;
  textEvents.push_back({TextInputKind::Pasted, typedText.size(), utf8.size()});
  typedText.append(utf8);
}

void Input::PressKey(Key key) {
  textEvents.push_back({key == Key::Backspace ? TextInputKind::Backspace : TextInputKind::Enter, 0, 0});
}

// The view points into typedText, so use it before more text arrives or the frame ends.
std::string_view Input::TextOf(const TextInputEvent& event) {
  if (event.Offset + event.Length > typedText.size()) return {};
  return std::string_view(typedText).substr(event.Offset, event.Length);
}

void Input::SetKeyHeld(KeyCode key, bool held) {
  // Only the change from up to down counts as a press, so key repeat adds none. A key released
  // before EndFrame keeps its pressed flag.
  if (held && !keysHeld[Index(key)]) keysPressed[Index(key)] = true;
  keysHeld[Index(key)] = held;
}

void Input::ReleaseAllKeys() { keysHeld.fill(false); }

void Input::SetGamepadConnected(bool connected) {
  // A pad that comes or goes leaves nothing held behind.
  gamepad = {};
  gamepad.Connected = connected;
}

void Input::SetGamepadTriggers(float left, float right) {
  gamepad.LeftTrigger = std::clamp(left, 0.0f, 1.0f);
  gamepad.RightTrigger = std::clamp(right, 0.0f, 1.0f);
}

void Input::SetGamepadButton(GamepadButton button, bool held) {
  const auto index = static_cast<std::size_t>(button);
  if (held && !gamepad.Held[index]) gamepad.Pressed[index] = true;
  gamepad.Held[index] = held;
}

void Input::EndFrame() {
  std::erase_if(pointers, [](const Pointer& p) { return p.Phase == PointerPhase::Ended; });
  for (Pointer& p : pointers) {
    p.Phase = PointerPhase::Stationary;
    p.Delta = {};
  }
  // What followed a release in the frame just ended is the next frame's input, in its order.
  replaying.swap(deferred);
  // Ended pointers are gone by now, so a replayed Down starts afresh. The swap left deferred
  // empty, and a second release and press in this list waits there for one more frame.
  for (const PointerEvent& e : replaying) {
    switch (e.Kind) {
      case PointerEventKind::Down: PointerDown(e.Id, e.Position); break;
      case PointerEventKind::Move: PointerMove(e.Id, e.Position); break;
      case PointerEventKind::Up: PointerUp(e.Id, e.Position); break;
    }
  }
  replaying.clear();
  backPressed = false;
  textEvents.clear();
  typedText.clear();
  keysPressed.fill(false);
  gamepad.Pressed.fill(false);
}

void Input::Reset() {
  pointers.clear();
  deferred.clear();
  backPressed = false;
  textEvents.clear();
  typedText.clear();
  textInputWanted = false;
  keysHeld.fill(false);
  keysPressed.fill(false);
  gamepad = {};
}

}  // namespace Engine
