#include "Art/Lattice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Art::Lattice {

using Engine::Vector2;

float Mod(float a, float m) { return a - m * std::floor(a / m); }

float ToLine(float t, float period) {
  const float m = Mod(t, period);
  return std::min(m, period - m);
}

Vector2 InCell(Vector2 p, float width, float height, bool staggered) {
  const float row = std::floor(p.y / height);
  const float shift = staggered && Mod(row, 2.0f) > 0.5f ? width * 0.5f : 0.0f;
  return {Mod(p.x + shift, width) - width * 0.5f, Mod(p.y, height) - height * 0.5f};
}

Hexagon HexagonAt(Vector2 p) {
  // The centres form two rectangular grids, one shifted by half a cell against the other; the
  // nearer of the two candidate centres is the hexagon's.
  const Vector2 cell{1.0f, std::numbers::sqrt3_v<float>};
  auto local = [&cell](Vector2 v) { return Vector2{Mod(v.x, cell.x) - cell.x * 0.5f, Mod(v.y, cell.y) - cell.y * 0.5f}; };
  const Vector2 a = local(p);
  const Vector2 b = local(p - cell * 0.5f);
  const Vector2 offset = a.SqrMagnitude() < b.SqrMagnitude() ? a : b;
  const float reach = std::max(std::abs(offset.x) * 0.5f + std::abs(offset.y) * (std::numbers::sqrt3_v<float> * 0.5f), std::abs(offset.x));
  return {p - offset, 0.5f - reach};
}

}  // namespace Art::Lattice
