#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Saturating.h"

namespace Engine {

// Small float helpers shared by the whole game.
struct Mathf {
  static constexpr float Pi = 3.14159265358979f;
  static constexpr float Deg2Rad = Pi / 180.0f;
  static constexpr float Rad2Deg = 180.0f / Pi;

  static constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  // Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4). Beyond
  // int's range these stop at its limits, and NaN gives 0.
  static int RoundToInt(float v) { return Saturating::Cast<int>(std::nearbyint(v)); }
  static int RoundToInt(double v) { return Saturating::Cast<int>(std::nearbyint(v)); }
  static int FloorToInt(float v) { return Saturating::Cast<int>(std::floor(v)); }
  // a - floor(a / b) * b: the remainder with the sign of b.
  static float Repeat(float a, float b) { return a - std::floor(a / b) * b; }
  // Shortest signed angle in degrees from `from` to `to`, in (-180, 180].
  static float DeltaAngle(float from, float to) {
    float d = Repeat(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
  }
  // Classic 2D Perlin gradient noise mapped to 0..1.
  static float PerlinNoise(float x, float y);
};

}  // namespace Engine
