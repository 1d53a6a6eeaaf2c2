#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Affine2.h"

namespace Engine {

class Canvas;

enum class RectAxis { Horizontal, Vertical };
enum class RectEdge { Left, Right, Bottom, Top };

// The rectangle of a UI object, placed inside its parent rectangle: the nearest RectTransform up
// the hierarchy, or the canvas. The anchors are fractions of the parent rectangle; each corner of
// this rectangle sits `SizeDelta` / 2 beyond the matching anchor point, and the pivot sits
// `AnchoredPosition` away from the anchors' reference point (the anchor box lerped by the pivot).
// Local space has the pivot at its origin; the object's Transform adds its local rotation and
// scale around the pivot, while its local x, y are replaced by the layout (set them through
// `SetLocalPosition` / `SetPosition` here). Layout is computed on demand from the root, so the
// public fields can be changed at any time without notifying anything.
class RectTransform : public Component {
 public:
  // Lets the event system drop what it tracks of the objects going away.
  void OnDestroy() override;

  // Local rectangle: x, y of its lower-left corner relative to the pivot, and its size.
  Rect GetRect() const;
  Vector2 Size() const;
  RectTransform* ParentRect() const;
  // The nearest canvas at or above this object, or null.
  Canvas* GetCanvas() const;

  // Local space to the root canvas's space.
  Affine2 LocalToCanvas() const;
  Vector2 TransformPoint(Vector2 local) const { return LocalToCanvas().Map(local); }
  Vector2 InverseTransformPoint(Vector2 canvasPoint) const { return LocalToCanvas().Unmap(canvasPoint); }
  // Corners in canvas space: lower left, upper left, upper right, lower right.
  std::array<Vector2, 4> WorldCorners() const;
  bool Contains(Vector2 canvasPoint) const;

  // The pivot in the parent's local space / in canvas space; setting either moves the object by
  // changing `AnchoredPosition`.
  Vector2 LocalPosition() const;
  void SetLocalPosition(Vector2 local);
  Vector2 Position() const;
  void SetPosition(Vector2 canvasPoint);

  void SetAnchors(Vector2 min, Vector2 max) {
    AnchorMin = min;
    AnchorMax = max;
  }
  // Makes the size along `axis` `size` without moving the anchors.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Anchors both ends of `axis` to `edge` of the parent and places the rectangle `inset` from it.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

  // The layout step itself, for walkers that go down the hierarchy: this rectangle inside a
  // parent whose local rectangle is `parentRect`, and the map from this local space to the parent's.
  void LayoutIn(const Rect& parentRect, Rect& rect, Affine2& localToParent) const;

  Vector2 AnchorMin{0.5f, 0.5f};
  Vector2 AnchorMax{0.5f, 0.5f};
  Vector2 Pivot{0.5f, 0.5f};
  Vector2 AnchoredPosition;
  Vector2 SizeDelta{100.0f, 100.0f};

 private:
  // This object's local rectangle and local-to-canvas map, resolving the parents first.
  void Resolve(Rect& rect, Affine2& localToCanvas) const;
  // The parent's local rectangle and its local-to-canvas map (a root canvas, or nothing).
  void ResolveParent(Rect& parentRect, Affine2& parentToCanvas) const;
  const Canvas* RootCanvasHere() const;
};

}  // namespace Engine
