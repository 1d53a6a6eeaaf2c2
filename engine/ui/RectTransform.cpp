/*
 * Computes UI rectangles by climbing to the root and laying out on the way back: `Resolve` gets
 * the parent's rectangle and map from `ResolveParent`, applies `LayoutIn` and chains the maps.
 * Nothing is cached, so each query repeats the climb and its cost grows with depth. The position
 * setters run the same layout backwards to find the `AnchoredPosition` that gives the requested
 * place.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace Engine {
namespace {

Vector2 AnchorPoint(const Rect& parent, Vector2 anchor) {
  return {parent.x + parent.width * anchor.x, parent.y + parent.height * anchor.y};
}

float& Along(Vector2& v, RectAxis axis) { return axis == RectAxis::Horizontal ? v.x : v.y; }
float Along(const Vector2& v, RectAxis axis) { return axis == RectAxis::Horizontal ? v.x : v.y; }

// Where the anchored position is measured from: the anchor box lerped by the pivot.
Vector2 ReferencePoint(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
  const Vector2 low = AnchorPoint(parent, anchorMin);
  const Vector2 high = AnchorPoint(parent, anchorMax);
  return {low.x + (high.x - low.x) * pivot.x, low.y + (high.y - low.y) * pivot.y};
}

}  // namespace

void RectTransform::OnDestroy() { EventSystem::ForgetDestroyed(); }

void RectTransform::LayoutIn(const Rect& parentRect, Rect& rect, Affine2& localToParent) const {
  const Vector2 low = AnchorPoint(parentRect, AnchorMin);
  const Vector2 high = AnchorPoint(parentRect, AnchorMax);
  // The anchor box sets the base size and `SizeDelta` adds to it: anchors 0 to 1 in a parent 800
  // wide with a delta of -20 give 780, and with a pivot of 0.5 the rectangle then starts at x =
  // -390.
  const Vector2 size = high - low + SizeDelta;
  rect = {-size.x * Pivot.x, -size.y * Pivot.y, size.x, size.y};

  const Transform& t = GetTransform();
  const Vector3 scale = t.LocalScale();
  const float radians = t.LocalRotation() * Mathf::Deg2Rad;
  const float c = radians == 0.0f ? 1.0f : std::cos(radians);
  const float s = radians == 0.0f ? 0.0f : std::sin(radians);
  // Local space has the pivot at its origin, so the map's origin is the pivot's place in the
  // parent.
  localToParent.Origin = ReferencePoint(parentRect, AnchorMin, AnchorMax, Pivot) + AnchoredPosition;
  // `X` and `Y` are where the local unit axes land in the parent, rotated counter-clockwise and
  // scaled; at 90 degrees `X` points up and `Y` points left.
  localToParent.X = Vector2{c, s} * scale.x;
  localToParent.Y = Vector2{-s, c} * scale.y;
}

// Objects without a RectTransform are stepped over, so their Transforms have no effect on the
// layout.
RectTransform* RectTransform::ParentRect() const {
  for (const GameObject* o = GetGameObject().Parent(); o; o = o->Parent()) {
    if (auto* rect = o->GetComponent<RectTransform>()) return rect;
  }
  return nullptr;
}

Canvas* RectTransform::GetCanvas() const {
  for (const GameObject* o = &GetGameObject(); o; o = o->Parent()) {
    if (auto* canvas = o->GetComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

// A nested canvas gives null here and is therefore laid out like any other rectangle.
const Canvas* RectTransform::RootCanvasHere() const {
  const Canvas* canvas = GetGameObject().GetComponent<Canvas>();
  return canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

void RectTransform::ResolveParent(Rect& parentRect, Affine2& parentToCanvas) const {
  if (const RectTransform* parent = ParentRect()) {
    parent->Resolve(parentRect, parentToCanvas);
  } else {
    // With no rectangle above, a default rectangle and map stand in for the parent, which also
    // ends the recursion.
    parentRect = {};
    parentToCanvas = {};
  }
}

void RectTransform::Resolve(Rect& rect, Affine2& localToCanvas) const {
  // A root canvas supplies its own rectangle and ignores this object's anchors, size and
  // Transform.
  if (const Canvas* root = RootCanvasHere()) {
    rect = root->CanvasRect();
    localToCanvas = {};
    return;
  }
  Rect parentRect;
  Affine2 parentToCanvas;
  ResolveParent(parentRect, parentToCanvas);
  Affine2 localToParent;
  LayoutIn(parentRect, rect, localToParent);
  // The right-hand map applies first: local to parent, then parent to canvas.
  localToCanvas = parentToCanvas * localToParent;
}

Rect RectTransform::GetRect() const {
  Rect rect;
  Affine2 map;
  Resolve(rect, map);
  return rect;
}

Vector2 RectTransform::Size() const {
  const Rect r = GetRect();
  return {r.width, r.height};
}

Affine2 RectTransform::LocalToCanvas() const {
  Rect rect;
  Affine2 map;
  Resolve(rect, map);
  return map;
}

std::array<Vector2, 4> RectTransform::WorldCorners() const {
  Rect r;
  Affine2 map;
  Resolve(r, map);
  return {map.Map({r.x, r.y}), map.Map({r.x, r.y + r.height}), map.Map({r.x + r.width, r.y + r.height}),
          map.Map({r.x + r.width, r.y})};
}

bool RectTransform::Contains(Vector2 canvasPoint) const {
  Rect r;
  Affine2 map;
  Resolve(r, map);
  const Vector2 p = map.Unmap(canvasPoint);
  // The test runs in local space, so rotated rectangles are tested exactly rather than by their
  // bounding box. Points on an edge count as inside, and a rectangle flattened by a zero scale
  // contains nothing.
  return map.Determinant() != 0.0f && p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

Vector2 RectTransform::LocalPosition() const {
  if (RootCanvasHere()) return {};
  Rect parentRect;
  Affine2 parentToCanvas;
  ResolveParent(parentRect, parentToCanvas);
  return ReferencePoint(parentRect, AnchorMin, AnchorMax, Pivot) + AnchoredPosition;
}

void RectTransform::SetLocalPosition(Vector2 local) {
  if (RootCanvasHere()) return;
  Rect parentRect;
  Affine2 parentToCanvas;
  ResolveParent(parentRect, parentToCanvas);
  AnchoredPosition = local - ReferencePoint(parentRect, AnchorMin, AnchorMax, Pivot);
}

Vector2 RectTransform::Position() const { return LocalToCanvas().Origin; }

void RectTransform::SetPosition(Vector2 canvasPoint) {
  if (RootCanvasHere()) return;
  Rect parentRect;
  Affine2 parentToCanvas;
  ResolveParent(parentRect, parentToCanvas);
  // The canvas point is first taken back into the parent's space, where `AnchoredPosition` is
  // measured.
  AnchoredPosition = parentToCanvas.Unmap(canvasPoint) - ReferencePoint(parentRect, AnchorMin, AnchorMax, Pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  Rect parentRect;
  Affine2 parentToCanvas;
  ResolveParent(parentRect, parentToCanvas);
  const Vector2 parentSize{parentRect.width, parentRect.height};
  // Solves the size formula of `LayoutIn` for the delta: in a parent 800 wide, anchors 0.25 to
  // 0.75 span 400, so a size of 500 stores 100.
  Along(SizeDelta, axis) = size - Along(parentSize, axis) * (Along(AnchorMax, axis) - Along(AnchorMin, axis));
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  const RectAxis axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? RectAxis::Vertical : RectAxis::Horizontal;
  const bool fromEnd = edge == RectEdge::Top || edge == RectEdge::Right;
  const float anchor = fromEnd ? 1.0f : 0.0f;
  Along(AnchorMin, axis) = anchor;
  Along(AnchorMax, axis) = anchor;
  Along(SizeDelta, axis) = size;
  const float pivot = Along(Pivot, axis);
  // Places the pivot relative to the anchored edge. For inset 10, size 100 and pivot 0.5, the left
  // edge gives 60 and the right edge gives -60, which leaves the near side 10 inside the parent
  // either way.
  Along(AnchoredPosition, axis) = fromEnd ? -inset - size * (1.0f - pivot) : inset + size * pivot;
}

}  // namespace Engine
