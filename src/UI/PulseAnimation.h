#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace UI {

// A quick wobble that draws the eye to a badge or an icon: the width swings by ±6 % to ±9 % (the
// swing itself grows and shrinks over 2.4 s) and the height by 1 %, on unscaled time counted from
// the component's first frame.
class PulseAnimation : public Engine::Component {
 public:
  void Start() override;
  void Update() override;
  // The scale `seconds` after the first frame.
  static Engine::Vector3 ScaleAt(float seconds);

 private:
  float startedAt = 0.0f;
};

}  // namespace UI
