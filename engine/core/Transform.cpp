/*
 * Converts points, angles and scales between a transform's own space and the world by recursing up
 * the parent chain, with nothing cached. The local position is already in the parent's space, so
 * Position and SetPosition go through the parent's point conversions, not this transform's own.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace Engine {
namespace {

Vector2 Rotate(Vector2 v, float degrees) {
  if (degrees == 0.0f) return v;
  const float r = degrees * Mathf::Deg2Rad;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Vector3 Transform::Position() const { return parent ? parent->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vector3 world) {
  localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

float Transform::Rotation() const { return parent ? parent->Rotation() + localRotation : localRotation; }

void Transform::SetRotation(float worldDegrees) {
  localRotation = parent ? worldDegrees - parent->Rotation() : worldDegrees;
}

// Multiplies axis by axis and leaves rotation out, so a rotated child of an unevenly scaled parent
// gets an approximation.
Vector3 Transform::LossyScale() const {
  if (!parent) return localScale;
  const Vector3 p = parent->LossyScale();
  return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  const Vector2 scaled{local.x * localScale.x, local.y * localScale.y};
  const Vector2 turned = Rotate(scaled, localRotation);
  const Vector3 inParent{localPosition.x + turned.x, localPosition.y + turned.y, localPosition.z + local.z * localScale.z};
  return parent ? parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order. With position (10, 0), rotation 90 and scale 2, local
// (1, 0) becomes (10, 2), and this turns it back.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
  const Vector2 turned = Rotate({inParent.x - localPosition.x, inParent.y - localPosition.y}, -localRotation);
  // A zero scale has no inverse, so that axis gives 0 instead of infinity or NaN.
  auto safeDivide = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
  return {safeDivide(turned.x, localScale.x), safeDivide(turned.y, localScale.y),
          safeDivide(inParent.z - localPosition.z, localScale.z)};
}

}  // namespace Engine
