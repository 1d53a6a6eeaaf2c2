#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace Engine {

// An orthographic camera looking down the view axis from its object's position. Screen points are
// in pixels with the origin at the bottom left; the aspect is the screen's.
class Camera : public Component {
 public:
  float OrthographicSize = 5.0f;  // half the visible height in world units
  Color Background{0.05f, 0.06f, 0.1f, 1.0f};

  float Aspect() const;
  Vector3 Position() const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
};

}  // namespace Engine
