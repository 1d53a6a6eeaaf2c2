#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/ui/EventHandlers.h"

namespace UI {

// The skin page's touch surface: turns a finger's down, moves and up into a press, drags (once the
// finger has left a small circle round where it landed) and a release that says whether it was a
// tap. Positions and movements are screen pixels.
class SkinTouchArea : public Engine::Component,
                      public Engine::IPointerDownHandler,
                      public Engine::IDragHandler,
                      public Engine::IPointerUpHandler {
 public:
  static constexpr float TapSlop = 18.0f;

  std::function<void(Engine::Vector2 position)> Pressed;
  std::function<void(Engine::Vector2 delta)> Dragged;
  std::function<void(Engine::Vector2 position, bool tap)> Released;

  void OnPointerDown(const Engine::PointerEventData& data) override;
  void OnDrag(const Engine::PointerEventData& data) override;
  void OnPointerUp(const Engine::PointerEventData& data) override;

 private:
  Engine::Vector2 downPosition;
  bool dragging = false;
};

}  // namespace UI
