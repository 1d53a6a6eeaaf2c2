/*
 * Converts colours to hue, saturation and brightness and back, and blends between two of them. Hue
 * is stored as a fraction of a turn but worked out in degrees, sixty per sector between
 * neighbouring primary and secondary colours.
 */
#include "Utilities/ColorHsb.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Utilities {
namespace {

constexpr float InverseTurn = 0.0027777778f;  // 1 / 360 in single precision

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

ColorHsb ColorHsb::FromColor(Engine::Color c) {
  const float max = std::max({c.r, c.g, c.b});
  // Black leaves early with zero hue and saturation, as `delta / max` below would divide by zero.
  if (max <= 0.0f) return {0.0f, 0.0f, 0.0f, c.a};
  const float min = std::min({c.r, c.g, c.b});
  const float delta = max - min;
  float hue = 0.0f;
  if (max != min) {
    if (c.g == max) {
      hue = (c.b - c.r) / delta * 60.0f + 120.0f;
    } else if (c.b == max) {
      hue = (c.r - c.g) / delta * 60.0f + 240.0f;
    } else {
      hue = (c.g - c.b) / delta * 60.0f;
      // Hues between magenta and red come out negative and move up a turn: (1, 0, 0.5) gives -30,
      // then 330 degrees.
      if (c.g < c.b) hue += 360.0f;
    }
    if (hue < 0.0f) hue += 360.0f;
  }
  return {hue * InverseTurn, delta / max, max, c.a};
}

Engine::Color ColorHsb::ToColor(ColorHsb hsb) {
  float red = hsb.b;
  float green = hsb.b;
  float blue = hsb.b;
  if (hsb.s != 0.0f) {
    const float hue = hsb.h * 360.0f;
    const float chroma = hsb.b * hsb.s;
    const float m = hsb.b - chroma;
    if (hue < 60.0f) {
      red = hsb.b; green = m + chroma * hue / 60.0f; blue = m;
    } else if (hue < 120.0f) {
      red = m + chroma * (120.0f - hue) / 60.0f; green = hsb.b; blue = m;
    } else if (hue < 180.0f) {
      red = m; green = hsb.b; blue = m + chroma * (hue - 120.0f) / 60.0f;
    } else if (hue < 240.0f) {
      red = m; green = m + chroma * (240.0f - hue) / 60.0f; blue = hsb.b;
    } else if (hue < 300.0f) {
      red = m + chroma * (hue - 240.0f) / 60.0f; green = m; blue = hsb.b;
    } else if (hue <= 360.0f) {
      red = hsb.b; green = m; blue = m + chroma * (360.0f - hue) / 60.0f;
    } else {
      // A hue above one turn is not wrapped but gives black, so wrap it before converting; exactly
      // 1 still gives red.
      red = green = blue = 0.0f;
    }
  }
  return {Clamp01(red), Clamp01(green), Clamp01(blue), hsb.a};
}

ColorHsb ColorHsb::Lerp(ColorHsb x, ColorHsb y, float t) {
  const float k = Clamp01(t);
  float hue;
  float saturation;
  // A black end lends neither hue nor saturation, so a fade from black changes brightness and
  // alpha only.
  if (x.b == 0.0f) {
    hue = y.h;
    saturation = y.s;
  } else if (y.b == 0.0f) {
    hue = x.h;
    saturation = x.s;
  } else {
    saturation = x.s + (y.s - x.s) * k;
    if (x.s == 0.0f) {
      hue = y.h;
    } else if (y.s == 0.0f) {
      hue = x.h;
    } else {
      float d = (y.h - x.h) * 360.0f;
      // Wraps the difference into [0, 360), then picks the shorter way round. From 0.9 to 0.1,
      // -288 becomes 72, so a quarter of the way is 324 + 18 = 342 degrees, or 0.95.
      d -= std::floor(d / 360.0f) * 360.0f;
      if (d > 180.0f) d -= 360.0f;
      float h = x.h * 360.0f + d * k;
      while (h < 0.0f) h += 360.0f;
      while (h > 360.0f) h -= 360.0f;
      hue = h / 360.0f;
    }
  }
  return {hue, saturation, x.b + (y.b - x.b) * k, x.a + (y.a - x.a) * k};
}

std::string ColorHsb::ToString() const {
  std::ostringstream out;
  out << "H:" << h << " S:" << s << " B:" << b;
  return out.str();
}

}  // namespace Utilities
