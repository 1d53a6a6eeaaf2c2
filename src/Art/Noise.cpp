/*
 * Derives random-looking values purely from cell coordinates and a seed, with no stored state.
 * Both the smooth noise and the cell distances reduce cell coordinates by the period before
 * hashing, which makes opposite edges of a tile match.
 */
#include "Art/Noise.h"

#include <cmath>
#include <limits>

namespace Art::Noise {
namespace {

// `%` keeps the sign of its left operand, so negative cells need the correction: -1 with period 8
// becomes 7. The period must be positive.
std::int32_t Wrap(std::int32_t i, int period) {
  const std::int32_t m = i % period;
  return m < 0 ? m + period : m;
}

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(x) * 0x85EBCA77u ^ static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

float Random01(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and rounding
  // cannot reach 1.
  return static_cast<float>(Hash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float Value(Engine::Vector2 p, int period, std::uint32_t seed) {
  const float fx = std::floor(p.x);
  const float fy = std::floor(p.y);
  const auto x0 = static_cast<std::int32_t>(fx);
  const auto y0 = static_cast<std::int32_t>(fy);
  const float tx = Smooth(p.x - fx);
  const float ty = Smooth(p.y - fy);
  auto at = [&](std::int32_t x, std::int32_t y) { return Random01(Wrap(x, period), Wrap(y, period), seed); };
  const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
  const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
  return top + (bottom - top) * ty;
}

CellDistances Cells(Engine::Vector2 p, int period, std::uint32_t seed) {
  const auto cx = static_cast<std::int32_t>(std::floor(p.x));
  const auto cy = static_cast<std::int32_t>(std::floor(p.y));
  CellDistances result{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), 0, 0};
  for (std::int32_t dy = -1; dy <= 1; ++dy) {
    for (std::int32_t dx = -1; dx <= 1; ++dx) {
      const std::int32_t wx = Wrap(cx + dx, period);
      const std::int32_t wy = Wrap(cy + dy, period);
      // The hash uses the wrapped cell but the position the unwrapped one, so distances stay
      // continuous across the seam. Jitter keeps the point between 0.15 and 0.85 of its cell.
      const Engine::Vector2 point{static_cast<float>(cx + dx) + 0.15f + 0.7f * Random01(wx, wy, seed),
                                  static_cast<float>(cy + dy) + 0.15f + 0.7f * Random01(wx, wy, seed + 1)};
      const float d = Engine::Vector2::Distance(p, point);
      if (d < result.Nearest) {
        // The old nearest must be saved before it is overwritten, since it is now the second.
        result.Second = result.Nearest;
        result = {d, result.Second, wx, wy};
      } else if (d < result.Second) {
        result.Second = d;
      }
    }
  }
  return result;
}

}  // namespace Art::Noise
