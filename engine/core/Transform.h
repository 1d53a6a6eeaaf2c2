#pragma once

#include <vector>

#include "engine/core/Vector.h"

namespace Engine {

class GameObject;

// Position, rotation about the view axis (degrees, counter-clockwise) and scale of an object,
// relative to its parent. World values are derived through the parent chain on demand.
class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject(&owner) {}

  Vector3 LocalPosition() const { return localPosition; }
  void SetLocalPosition(Vector3 p) { localPosition = p; }
  float LocalRotation() const { return localRotation; }
  void SetLocalRotation(float degrees) { localRotation = degrees; }
  Vector3 LocalScale() const { return localScale; }
  void SetLocalScale(Vector3 s) { localScale = s; }

  Vector3 Position() const;
  void SetPosition(Vector3 world);
  float Rotation() const;
  void SetRotation(float worldDegrees);
  Vector3 LossyScale() const;

  // A point in this transform's space expressed in world space, and back.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  Transform* Parent() const { return parent; }
  GameObject& Owner() const { return *gameObject; }

 private:
  friend class GameObject;
  GameObject* gameObject;
  Transform* parent = nullptr;
  Vector3 localPosition;
  float localRotation = 0.0f;
  Vector3 localScale{1.0f, 1.0f, 1.0f};
};

}  // namespace Engine
