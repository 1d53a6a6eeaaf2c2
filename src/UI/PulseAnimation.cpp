/*
 * Computes the wobble purely from elapsed time, so the frame rate does not affect its course.
 */
#include "UI/PulseAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace UI {

Engine::Vector3 PulseAnimation::ScaleAt(float t) {
  const float w = std::fmod(0.05f * t, 0.12f);
  // A triangle with a floor: at t = 1.2, w is 0.06 and the amplitude peaks at 0.03 (±9 %); at t =
  // 0 the floor of 0.02 gives ±6 %.
  const float amplitude = std::max(0.06f - std::abs(w - 0.06f) - 0.03f, 0.02f);
  const float angle = std::fmod(10.0f * t, 2.0f * std::numbers::pi_v<float>);
  // Depth stays 1: a flat scale of 0 would make the transform impossible to invert.
  return {1.0f + 3.0f * amplitude * std::cos(angle), 1.0f + 0.01f * std::sin(angle), 1.0f};
}

void PulseAnimation::Start() {
  startedAt = Engine::Time::UnscaledTime();
  GetTransform().SetLocalScale(ScaleAt(0.0f));
}

void PulseAnimation::Update() { GetTransform().SetLocalScale(ScaleAt(Engine::Time::UnscaledTime() - startedAt)); }

}  // namespace UI
