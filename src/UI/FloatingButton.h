#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/render/Sprite.h"

namespace UI {

// Makes a button drift: it rests, then glides to a random free spot of its panel (inside the safe
// area, clear of its siblings) and rests again, bobbing and tilting gently all the while. Runs on
// unscaled time so it keeps moving under a paused game. The element is expected to be centred on
// a panel that covers the canvas.
class FloatingButton : public Engine::Component {
 public:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  // A spot for the button's centre near none of its siblings, or `current` when none is found.
  Engine::Vector2 PickSpot(Engine::Vector2 current);

  float edgeMargin = 20.0f;
  float bottomMargin = 70.0f;
  float clearance = 12.0f;
  Engine::Vector2 moveSeconds{2.5f, 4.5f};
  Engine::Vector2 restSeconds{1.0f, 2.5f};
  float bobHeight = 6.0f;
  float tiltDegrees = 6.0f;

 private:
  void Begin();
  void CollectBlocked();

  Engine::Vector2 from;
  Engine::Vector2 to;
  float moveTime = 0.0f;
  float moveDuration = 0.0f;
  float restLeft = 0.0f;
  float phase = 0.0f;
  bool started = false;
  std::vector<Engine::Rect> blocked;
};

}  // namespace UI
