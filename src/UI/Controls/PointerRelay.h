#pragma once

#include <array>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/ui/EventHandlers.h"

namespace UI::Controls {

// Turns the event system's pointer events on a touch area into the steering handlers' calls:
// down and up as the event system sends them, and a drag every frame a held pointer moved, with
// the movement since the last call. Drags are read from the input directly so that steering
// follows the finger from the first pixel, without the event system's drag threshold.
class PointerRelay : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
 public:
  void Update() override;
  void OnDisable() override;
  void OnPointerDown(const Engine::PointerEventData& data) override;
  void OnPointerUp(const Engine::PointerEventData& data) override;

  std::function<void(int pointerId, Engine::Vector2 position)> Down;
  std::function<void(int pointerId, Engine::Vector2 position, Engine::Vector2 delta)> Drag;
  std::function<void(int pointerId, Engine::Vector2 position)> Up;

 private:
  struct Held {
    int Id = -1;
    Engine::Vector2 Last;
  };
  // Sends the movement of `held` up to `position`, if any.
  void Follow(Held& held, Engine::Vector2 position);

  std::array<Held, 10> held{};
};

}  // namespace UI::Controls
