#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {

// A graphic whose geometry the game builds in code (a minimap, a ring). Subclasses fill the
// mesh in `PopulateMesh`, in local space around the pivot (`MeshRect` is the rectangle to fill).
// The mesh is kept and rebuilt only after `SetVerticesDirty` or when the rectangle's size changes,
// so an expensive mesh can be refreshed at its own pace rather than every frame.
class MeshGraphic : public Graphic {
 public:
  void SetVerticesDirty() { dirty = true; }
  void BuildMesh(VertexHelper& mesh, const Rect& rect) override;
  void AddToDrawList(UiDrawList& list, const UiDrawState& state, VertexHelper& scratch) override;

 protected:
  virtual void PopulateMesh(VertexHelper& mesh) = 0;
  const Rect& MeshRect() const { return meshRect; }

 private:
  void Refresh(const Rect& rect);

  VertexHelper cached;
  Rect meshRect;
  bool dirty = true;
};

}  // namespace Engine
