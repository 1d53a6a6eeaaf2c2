#pragma once

#include <cmath>

namespace Utilities {

// Small numeric helpers of the arena code.
struct MathUtility {
  // a - floor(a / b) * b: wraps headings into [0, b) whatever the sign of a.
  static float PositiveModulo(float a, float b) { return a - std::floor(a / b) * b; }
};

}  // namespace Utilities
