/*
 * Converts points between world units and screen pixels for an orthographic view centred on the
 * camera's position. The two conversions undo each other, so a change to one must be mirrored in
 * the other.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

namespace Engine {

float Camera::Aspect() const { return Screen::Aspect(); }

Vector3 Camera::Position() const { return GetTransform().Position(); }

// With size 5 on a 1280x720 screen, a point 5 units above the eye gives (5 + 5) / 10 * 720 = 720,
// the top edge. The returned z is the offset from the eye in world units, not pixels.
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector3 eye = Position();
  const float halfHeight = OrthographicSize;
  const float halfWidth = OrthographicSize * Aspect();
  const float w = static_cast<float>(Screen::Width());
  const float h = static_cast<float>(Screen::Height());
  return {(world.x - eye.x + halfWidth) / (2.0f * halfWidth) * w, (world.y - eye.y + halfHeight) / (2.0f * halfHeight) * h,
          world.z - eye.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Vector3 eye = Position();
  const float halfHeight = OrthographicSize;
  const float halfWidth = OrthographicSize * Aspect();
  const float w = static_cast<float>(Screen::Width());
  const float h = static_cast<float>(Screen::Height());
  return {eye.x - halfWidth + screen.x / w * 2.0f * halfWidth, eye.y - halfHeight + screen.y / h * 2.0f * halfHeight,
          eye.z + screen.z};
}

}  // namespace Engine
