/*
 * Steps the static frame clocks: a 0.5 s frame at scale 2 is capped to 1/3 s first, then scaled,
 * adding about 0.667 s of game time.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

void Time::Advance(double seconds) {
  const float raw = static_cast<float>(std::max(0.0, seconds));
  unscaledDeltaTime = raw;
  deltaTime = std::min(raw, MaximumDeltaTime) * timeScale;
  gameTime += deltaTime;
  unscaledTime += raw;
  realtime += std::max(0.0, seconds);
  ++frameCount;
}

void Time::Reset() {
  deltaTime = unscaledDeltaTime = gameTime = unscaledTime = 0.0f;
  realtime = 0.0;
  timeScale = 1.0f;
  frameCount = 0;
}

}  // namespace Engine
