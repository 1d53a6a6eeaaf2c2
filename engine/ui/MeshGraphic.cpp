/*
 * Both drawing paths go through `Refresh`, which refills the cached mesh when it is dirty or any
 * part of the rectangle differs, its pivot-dependent corner included.
 */
#include "engine/ui/MeshGraphic.h"

#include "engine/ui/UiDrawList.h"

namespace Engine {

void MeshGraphic::Refresh(const Rect& rect) {
  if (!dirty && rect.x == meshRect.x && rect.y == meshRect.y && rect.width == meshRect.width &&
      rect.height == meshRect.height) {
    return;
  }
  meshRect = rect;
  // Cleared before `PopulateMesh`, so a `SetVerticesDirty` call made in there still causes another
  // rebuild.
  dirty = false;
  cached.Clear();
  PopulateMesh(cached);
}

void MeshGraphic::BuildMesh(VertexHelper& mesh, const Rect& rect) {
  Refresh(rect);
  for (const UiVertex& v : cached.Vertices()) mesh.AddVert(v.Position, v.Tint, v.Uv);
  const auto& indices = cached.Indices();
  // Measured after the vertices are appended: 14 in total less 4 cached gives 10, so cached index
  // 0 becomes 10.
  const std::uint32_t offset = mesh.VertexCount() - cached.VertexCount();
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    mesh.AddTriangle(indices[i] + offset, indices[i + 1] + offset, indices[i + 2] + offset);
  }
}

void MeshGraphic::AddToDrawList(UiDrawList& list, const UiDrawState& state, VertexHelper&) {
  Refresh(state.LocalRect);
  list.AddMesh(cached, MainTexture(), state, StateTint());
}

}  // namespace Engine
