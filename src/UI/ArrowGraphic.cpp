/*
 * Builds a seven-corner arrow mesh and keeps it until the tint or shape changes. PopulateMesh
 * records the values it built with, and AddToDrawList compares them with the current ones before
 * drawing, so the public fields can be set directly. A new field that affects the mesh needs both
 * the record and the comparison.
 */
#include "UI/ArrowGraphic.h"

#include "engine/ui/VertexHelper.h"

namespace UI {

void ArrowGraphic::AddToDrawList(Engine::UiDrawList& list, const Engine::UiDrawState& state, Engine::VertexHelper& scratch) {
  // The kept mesh carries the tint and shape it was built with.
  if (!(Tint == builtTint) || pointLeft != builtPointLeft || shaftThickness != builtShaft || headLength != builtHead) SetVerticesDirty();
  MeshGraphic::AddToDrawList(list, state, scratch);
}

void ArrowGraphic::PopulateMesh(Engine::VertexHelper& mesh) {
  builtTint = Tint;
  builtPointLeft = pointLeft;
  builtShaft = shaftThickness;
  builtHead = headLength;
  const Engine::Rect& r = MeshRect();
  const float w = r.width;
  const float h = r.height;
  const float yc = r.y + h / 2.0f;
  // Half the shaft's thickness: a height of 100 at 0.44 gives 22 on each side of the middle.
  const float t = h * shaftThickness / 2.0f;
  const float a = w * (1.0f - headLength);
  // x from the left edge, mirrored when the arrow points left.
  const auto at = [&](float x, float y) { return Engine::Vector2{r.x + (pointLeft ? w - x : x), y}; };
  // Corners 0 to 3 are the shaft, 4 to 6 the head with its tip at 5.
  const Engine::Vector2 corners[] = {at(0, yc - t), at(a, yc - t), at(a, yc + t), at(0, yc + t), at(a, r.y), at(w, yc), at(a, r.y + h)};
  for (const Engine::Vector2 corner : corners) mesh.AddVert(corner, Tint);
  // Mirroring x reverses the turning direction of each triangle, so two indices are swapped to
  // restore it.
  if (pointLeft) {
    mesh.AddTriangle(0, 2, 1);
    mesh.AddTriangle(0, 3, 2);
    mesh.AddTriangle(4, 6, 5);
  } else {
    mesh.AddTriangle(0, 1, 2);
    mesh.AddTriangle(0, 2, 3);
    mesh.AddTriangle(4, 5, 6);
  }
}

}  // namespace UI
