#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Affine2.h"

namespace Engine {

class CanvasScaler;

// The root of a screen-space overlay UI. A root canvas covers the whole screen: its size in canvas
// units is the screen size in pixels divided by the scale factor of the `CanvasScaler` beside it
// (1 without one), and canvas space has its origin at the canvas centre, x right, y up. Every UI
// object below it is placed by its `RectTransform` in that space; the canvas object's own
// Transform is not applied. Root canvases draw in `SortingOrder` (higher on top, ties in creation
// order), each after the world; a canvas nested under another draws inline as part of its root.
class Canvas : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  bool IsRootCanvas() const;
  // This canvas when it is a root, else the root canvas above it.
  const Canvas& RootCanvas() const;
  const CanvasScaler* Scaler() const;
  float ScaleFactor() const;
  // Canvas units (of the root canvas).
  Vector2 Size() const;
  // Canvas space of the root, centred, and its rectangle.
  Rect CanvasRect() const;
  // Screen pixels (origin bottom left, y up) to canvas units and back.
  Vector2 ScreenToCanvas(Vector2 pixels) const;
  Vector2 CanvasToScreen(Vector2 canvasPoint) const;
  Affine2 CanvasToScreenMap() const;

  // Every awake canvas of every scene, in creation order.
  static const std::vector<Canvas*>& All() { return all; }

  int SortingOrder = 0;

 private:
  static inline std::vector<Canvas*> all;
};

}  // namespace Engine
