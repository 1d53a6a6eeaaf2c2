#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace Engine {

class RectTransform;
class Texture;
class UiDrawList;
class VertexHelper;
struct UiDrawState;

// Anything the canvas draws: a coloured shape over its RectTransform's rectangle (a plain
// rectangle here; images, text and code-built meshes refine it). `RaycastTarget` graphics catch
// pointer rays for the event system, transparent ones too. `StateTint` is a second colour that
// multiplies in, owned by whatever drives the graphic's state (a button's normal / pressed /
// disabled tints), so the authored `Tint` is never overwritten.
class Graphic : public Component {
 public:
  void Awake() override;

  RectTransform& GetRectTransform() const;
  Color StateTint() const { return stateTint; }
  void SetStateTint(Color tint) { stateTint = tint; }

  // The geometry in local space for a rectangle `rect`, colours included.
  virtual void BuildMesh(VertexHelper& mesh, const Rect& rect);
  // The texture the mesh samples; null draws it untextured.
  virtual const Texture* MainTexture() const { return nullptr; }
  // Adds this graphic to the frame's draw list; `scratch` is a shared buffer for building meshes.
  virtual void AddToDrawList(UiDrawList& list, const UiDrawState& state, VertexHelper& scratch);

  Color Tint = Color::White();
  bool RaycastTarget = true;

 private:
  Color stateTint = Color::White();
};

}  // namespace Engine
