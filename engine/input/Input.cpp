#include "engine/input/Input.h"

#include <algorithm>

namespace Engine {

const Pointer* Input::FindPointer(int id) {
  for (const Pointer& p : pointers) {
    if (p.Id == id) return &p;
  }
  return nullptr;
}

void Input::PointerDown(int id, Vector2 position) {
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
  for (Pointer& p : pointers) {
    if (p.Id != id || p.Phase == PointerPhase::Ended) continue;
    p.Delta += position - p.Position;
    p.Position = position;
    if (p.Phase != PointerPhase::Began) p.Phase = PointerPhase::Moved;
  }
}

void Input::PointerUp(int id, Vector2 position) {
  for (Pointer& p : pointers) {
    if (p.Id != id) continue;
    p.Delta += position - p.Position;
    p.Position = position;
    p.Phase = PointerPhase::Ended;
  }
}

void Input::TypeText(std::string_view utf8) {
  if (utf8.empty()) return;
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

std::string_view Input::TextOf(const TextInputEvent& event) {
  if (event.Offset + event.Length > typedText.size()) return {};
  return std::string_view(typedText).substr(event.Offset, event.Length);
}

void Input::EndFrame() {
  std::erase_if(pointers, [](const Pointer& p) { return p.Phase == PointerPhase::Ended; });
  for (Pointer& p : pointers) {
    p.Phase = PointerPhase::Stationary;
    p.Delta = {};
  }
  backPressed = false;
  textEvents.clear();
  typedText.clear();
}

void Input::Reset() {
  pointers.clear();
  backPressed = false;
  textEvents.clear();
  typedText.clear();
  textInputWanted = false;
}

}  // namespace Engine
