/*
 * Builds a rectangle from four vertices, clockwise from the lower left with y up, and two
 * triangles sharing a diagonal.
 */
#include "engine/ui/VertexHelper.h"

namespace Engine {

void VertexHelper::AddRect(const Rect& rect, Color tint, Vector2 uvLow, Vector2 uvHigh) {
  // Read before adding vertices, because the triangles count from it.
  const std::uint32_t first = VertexCount();
  const float right = rect.x + rect.width;
  const float top = rect.y + rect.height;
  AddVert({rect.x, rect.y}, tint, uvLow);
  AddVert({rect.x, top}, tint, {uvLow.x, uvHigh.y});
  AddVert({right, top}, tint, uvHigh);
  AddVert({right, rect.y}, tint, {uvHigh.x, uvLow.y});
  AddTriangle(first, first + 1, first + 2);
  AddTriangle(first + 2, first + 3, first);
}

}  // namespace Engine
