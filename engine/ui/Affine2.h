#pragma once

#include "engine/core/Vector.h"

namespace Engine {

// A 2D affine map p -> Origin + X * p.x + Y * p.y: how a UI object's local space lies in its
// canvas (or in screen pixels). Composition reads right to left, like matrices.
struct Affine2 {
  Vector2 Origin;
  Vector2 X{1.0f, 0.0f};
  Vector2 Y{0.0f, 1.0f};

  constexpr Vector2 Map(Vector2 p) const { return Origin + X * p.x + Y * p.y; }
  constexpr Vector2 MapVector(Vector2 v) const { return X * v.x + Y * v.y; }
  // This map applied after `inner`.
  constexpr Affine2 operator*(const Affine2& inner) const {
    return {Map(inner.Origin), MapVector(inner.X), MapVector(inner.Y)};
  }
  constexpr float Determinant() const { return X.x * Y.y - X.y * Y.x; }
  // The point p with Map(p) == q; the origin of local space when the map is degenerate.
  constexpr Vector2 Unmap(Vector2 q) const {
    const float det = Determinant();
    if (det == 0.0f) return {};
    const Vector2 d = q - Origin;
    return {(d.x * Y.y - d.y * Y.x) / det, (X.x * d.y - X.y * d.x) / det};
  }
};

}  // namespace Engine
