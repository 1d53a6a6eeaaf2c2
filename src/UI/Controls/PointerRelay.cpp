#include "UI/Controls/PointerRelay.h"

#include "engine/input/Input.h"

namespace UI::Controls {

void PointerRelay::Follow(Held& h, Engine::Vector2 position) {
  const Engine::Vector2 delta = position - h.Last;
  if (delta.SqrMagnitude() <= 0.0f) return;
  h.Last = position;
  if (Drag) Drag(h.Id, position, delta);
}

void PointerRelay::Update() {
  for (Held& h : held) {
    if (h.Id < 0) continue;
    if (const Engine::Pointer* pointer = Engine::Input::FindPointer(h.Id)) Follow(h, pointer->Position);
  }
}

// Disabling the area lets go of its pointers, so that no steering stays latched.
void PointerRelay::OnDisable() {
  for (Held& h : held) {
    if (h.Id < 0) continue;
    const int id = h.Id;
    h.Id = -1;
    if (Up) Up(id, h.Last);
  }
}

void PointerRelay::OnPointerDown(const Engine::PointerEventData& data) {
  for (Held& h : held) {
    if (h.Id == data.PointerId) h.Id = -1;
  }
  for (Held& h : held) {
    if (h.Id >= 0) continue;
    h = {data.PointerId, data.Position};
    break;
  }
  if (Down) Down(data.PointerId, data.Position);
}

void PointerRelay::OnPointerUp(const Engine::PointerEventData& data) {
  for (Held& h : held) {
    if (h.Id != data.PointerId) continue;
    // A pointer that vanished without lifting reports where it went down; only a real lift moved.
    if (const Engine::Pointer* pointer = Engine::Input::FindPointer(h.Id)) Follow(h, pointer->Position);
    h.Id = -1;
  }
  if (Up) Up(data.PointerId, data.Position);
}

}  // namespace UI::Controls
