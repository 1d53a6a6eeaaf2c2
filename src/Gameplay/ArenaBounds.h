#pragma once

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Vector.h"

namespace Gameplay {

// The arena: the square 0..100 x 0..100 in world units.
struct ArenaBounds {
  static constexpr float Min = 0.0f;
  static constexpr float Max = 100.0f;
  static constexpr float HalfSize = 50.0f;
  static constexpr Engine::Vector2 Center{50.0f, 50.0f};

  // Inclusive at the edges: a head exactly on the wall is still inside.
  static bool Contains(Engine::Vector2 p, float margin) {
    return !(p.x < margin || p.y < margin || std::max(p.x, p.y) > Max - margin);
  }
  static Engine::Vector2 RandomPoint(float margin) {
    const float x = Engine::Random::Range(margin, Max - margin);
    const float y = Engine::Random::Range(margin, Max - margin);
    return {x, y};
  }
};

}  // namespace Gameplay
