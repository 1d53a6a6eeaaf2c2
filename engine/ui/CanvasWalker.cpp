/*
 * Selects the canvases a walk starts from and does the rectangle arithmetic for masks. The walk in
 * the header boxes each mask's rectangle in canvas space with Bounds, then narrows it against the
 * clip inherited from above with Intersect.
 */
#include "engine/ui/CanvasWalker.h"

#include <algorithm>

namespace Engine {

void CanvasWalker::RootCanvases(const Scene& scene, std::vector<const Canvas*>& out) {
  out.clear();
  for (const Canvas* canvas : Canvas::All()) {
    if (&canvas->GetScene() != &scene || !canvas->IsActiveAndEnabled() || canvas->GetGameObject().IsDestroyed() ||
        !canvas->IsRootCanvas()) {
      continue;
    }
    // Insertion keeps equal sorting orders in creation order without a sort buffer.
    auto at = std::upper_bound(out.begin(), out.end(), canvas->SortingOrder,
                               [](int order, const Canvas* c) { return order < c->SortingOrder; });
    out.insert(at, canvas);
  }
}

Rect CanvasWalker::Bounds(const Rect& local, const Affine2& map) {
  const Vector2 corners[4] = {map.Map({local.x, local.y}), map.Map({local.x, local.y + local.height}),
                              map.Map({local.x + local.width, local.y + local.height}),
                              map.Map({local.x + local.width, local.y})};
  // Any corner can be the extreme once the map rotates or mirrors, so all four are compared. A
  // unit square turned by 45 degrees gives a box about 1.41 wide.
  Vector2 low = corners[0];
  Vector2 high = corners[0];
  for (const Vector2& c : corners) {
    low = {std::min(low.x, c.x), std::min(low.y, c.y)};
    high = {std::max(high.x, c.x), std::max(high.y, c.y)};
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

Rect CanvasWalker::Intersect(const Rect& a, const Rect& b) {
  const float left = std::max(a.x, b.x);
  const float bottom = std::max(a.y, b.y);
  const float right = std::min(a.x + a.width, b.x + b.width);
  const float top = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that don't overlap give a zero size, not a negative one: spans 0..10 and 20..30
  // leave 10 - 20, clamped to 0.
  return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

}  // namespace Engine
