#pragma once

#include <string>

#include "engine/core/Color.h"

namespace Utilities {

// A colour as hue (fraction of a turn, 0 and 1 both red), saturation, brightness and alpha. Snake
// colours are shifted in this space: a random hue for a fresh snake, +0.2 saturation for the accent
// colour, -0.2 for a pattern's shade. Fields are never clamped; converting back clamps the channels.
struct ColorHsb {
  float h = 0.0f;
  float s = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr ColorHsb() = default;
  constexpr ColorHsb(float hue, float saturation, float brightness, float alpha = 1.0f)
      : h(hue), s(saturation), b(brightness), a(alpha) {}
  explicit ColorHsb(Engine::Color color) : ColorHsb(FromColor(color)) {}

  static ColorHsb FromColor(Engine::Color color);
  static Engine::Color ToColor(ColorHsb hsb);
  Engine::Color ToColor() const { return ToColor(*this); }
  // Blends along the shorter arc of the hue circle; a black end takes the other end's hue.
  static ColorHsb Lerp(ColorHsb x, ColorHsb y, float t);
  std::string ToString() const;
};

}  // namespace Utilities
