#pragma once

#include "engine/core/Component.h"

namespace UI {

// A slow breathing of a button that asks to be pressed: its scale goes smoothly from 100 % to
// 100 % + `amount` and back every `period` seconds of unscaled time, and is 100 % while disabled.
class ButtonPulse : public Engine::Component {
 public:
  float amount = 0.045f;
  float period = 1.4f;

  void Update() override;
  void OnDisable() override;
  // The scale at unscaled time `seconds`.
  float ScaleAt(float seconds) const;
};

}  // namespace UI
