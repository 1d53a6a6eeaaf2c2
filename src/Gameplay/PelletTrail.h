#pragma once

#include <vector>

#include "engine/core/Vector.h"

namespace Gameplay {

// The remains of a dead snake that harvesting bots eat their way along, from either end.
// Trails are pooled; `Generation` changes whenever a pooled trail is reused so that a bot still
// holding an old trail can tell it is gone.
struct PelletTrail {
  std::vector<Engine::Vector2> points;
  int firstIndex = 0;
  int lastIndex = -1;
  int count = 0;
  unsigned Generation = 0;
  bool IsDead() const { return firstIndex >= count || lastIndex < 0 || firstIndex >= lastIndex; }
};

}  // namespace Gameplay
