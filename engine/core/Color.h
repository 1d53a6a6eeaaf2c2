/*
 * Holds a colour and blends two of them channel by channel, alpha included; `Lerp` limits t to
 * 0..1 and leaves the arithmetic to `LerpUnclamped`.
 */
#pragma once

namespace Engine {

// An RGBA colour with float channels, nominally 0..1.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
  constexpr bool operator==(const Color&) const = default;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Channel-wise blend, t not clamped.
  static constexpr Color LerpUnclamped(Color x, Color y, float t) {
    // Channels may leave 0..1 when t does: from 0.5 to 1.0 at t = 2 gives 1.5.
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color Lerp(Color x, Color y, float t) {
    return LerpUnclamped(x, y, t < 0 ? 0 : (t > 1 ? 1 : t));
  }
};

}  // namespace Engine
