/*
 * Scales a button along a cosine wave, setting the scale afresh from the clock each frame, so no
 * error builds up.
 */
#include "UI/ButtonPulse.h"

#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace UI {

float ButtonPulse::ScaleAt(float seconds) const {
  if (period <= 0.0f) return 1.0f;
  float phase = std::fmod(seconds, period);
  // fmod keeps the sign of a negative time.
  if (phase < 0.0f) phase += period;
  // With the defaults, phase 0.7 of 1.4 gives the peak, 1.045.
  return 1.0f + amount * 0.5f * (1.0f - std::cos(2.0f * std::numbers::pi_v<float> * phase / period));
}

void ButtonPulse::Update() {
  const float s = ScaleAt(Engine::Time::UnscaledTime());
  GetTransform().SetLocalScale({s, s, 1.0f});
}

void ButtonPulse::OnDisable() { GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f}); }

}  // namespace UI
