#pragma once

#include "engine/core/Vector.h"

namespace Engine {

class GameObject;

// What a pointer handler is told: which pointer, where it is and how it moved (screen pixels,
// origin bottom left), where it went down, and the objects the event system tracks for it.
struct PointerEventData {
  int PointerId = 0;
  Vector2 Position;
  Vector2 Delta;
  Vector2 PressPosition;
  GameObject* PointerPress = nullptr;           // got the down (or would get the click)
  GameObject* PointerDrag = nullptr;            // gets the drag events
  GameObject* PointerCurrentRaycast = nullptr;  // the top-most graphic under the pointer now
  bool Dragging = false;
};

}  // namespace Engine
