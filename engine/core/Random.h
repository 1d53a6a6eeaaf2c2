#pragma once

#include <cstdint>

#include "engine/core/Vector.h"

namespace Engine {

// The one seeded random generator of the process. Everything that must replay under a seed draws
// from here, on the main thread. Real ranges include both ends; integer ranges exclude the upper end.
class Random {
 public:
  static void InitState(std::uint64_t seed);
  // The full state, so a caller can draw privately and put the sequence back as it was.
  struct State {
    std::uint64_t s0;
    std::uint64_t s1;
  };
  static State GetState();
  static void SetState(State state);

  static float Value();                          // [0, 1]
  static float Range(float min, float max);      // [min, max]
  static int Range(int min, int max);            // [min, max), min when max <= min
  static Vector2 InsideUnitCircle();

 private:
  static std::uint64_t Next();
};

}  // namespace Engine
