#pragma once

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

  static void EndFrame();
  static void Reset();

 private:
  static inline std::vector<Pointer> pointers;
  static inline bool backPressed = false;
};

}  // namespace Engine
