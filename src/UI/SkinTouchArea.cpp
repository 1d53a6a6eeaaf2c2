/*
 * Once a finger has left the slop circle the gesture stays a drag until release, even if the
 * finger comes back.
 */
#include "UI/SkinTouchArea.h"

#include "engine/ui/PointerEventData.h"

namespace UI {

void SkinTouchArea::OnPointerDown(const Engine::PointerEventData& data) {
  dragging = false;
  downPosition = data.Position;
  if (Pressed) Pressed(data.Position);
}

void SkinTouchArea::OnDrag(const Engine::PointerEventData& data) {
  if (!dragging) {
    const Engine::Vector2 moved = data.Position - downPosition;
    // Squares are compared: 12 across and 12 up give 288 against 324, still a tap.
    if (moved.x * moved.x + moved.y * moved.y <= TapSlop * TapSlop) return;
    dragging = true;
  }
  if (Dragged) Dragged(data.Delta);
}

void SkinTouchArea::OnPointerUp(const Engine::PointerEventData& data) {
  if (Released) Released(data.Position, !dragging);
  dragging = false;
}

}  // namespace UI
