#pragma once

#include "engine/core/Color.h"
#include "engine/ui/MeshGraphic.h"

namespace UI {

// An arrow drawn as a mesh in its rectangle, in the graphic's tint: a shaft `shaftThickness` of
// the height thick along the middle, and a head that takes the last `headLength` of the width and
// the full height. It points right, or left with `pointLeft`.
class ArrowGraphic : public Engine::MeshGraphic {
 public:
  bool pointLeft = false;
  float shaftThickness = 0.44f;
  float headLength = 0.5f;

  void AddToDrawList(Engine::UiDrawList& list, const Engine::UiDrawState& state, Engine::VertexHelper& scratch) override;

 protected:
  void PopulateMesh(Engine::VertexHelper& mesh) override;

 private:
  Engine::Color builtTint;
  bool builtPointLeft = false;
  float builtShaft = 0.0f;
  float builtHead = 0.0f;
};

}  // namespace UI
