#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class Scene;

// Where a UI object stands during a walk: its local rectangle and local-to-canvas map, what its
// groups allow and the clip of the masks above it (canvas units).
struct UiNode {
  Rect LocalRect;
  Affine2 LocalToCanvas;
  GroupState Group;
  bool HasClip = false;
  Rect Clip;
};

// Visits the graphics of the UI in draw order, computing each rectangle once from its parent's on
// the way down: what the draw list and the event system's rays both go through.
class CanvasWalker {
 public:
  // The active root canvases of `scene`, back to front, into `out` (reused, no allocation once grown).
  static void RootCanvases(const Scene& scene, std::vector<const Canvas*>& out);

  // Calls `visit(Graphic&, const UiNode&)` for every enabled graphic below `root`, back to front.
  template <typename Visit>
  static void Walk(const Canvas& root, Visit&& visit) {
    UiNode node;
    node.LocalRect = root.CanvasRect();
    WalkObject(root.GetGameObject(), node, visit);
  }

  // The axis-aligned box around a local rectangle mapped by `map`.
  static Rect Bounds(const Rect& local, const Affine2& map);
  static Rect Intersect(const Rect& a, const Rect& b);
  static bool Inside(const Rect& r, Vector2 p) { return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height; }

 private:
  template <typename Visit>
  static void WalkObject(GameObject& object, UiNode& node, Visit& visit) {
    for (const auto& c : object.Components()) {
      if (!c->Enabled()) continue;
      if (auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
        node.Group = group->Apply(node.Group);
      } else if (dynamic_cast<const RectMask*>(c.get())) {
        const Rect box = Bounds(node.LocalRect, node.LocalToCanvas);
        node.Clip = node.HasClip ? Intersect(node.Clip, box) : box;
        node.HasClip = true;
      }
    }
    for (const auto& c : object.Components()) {
      if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->Enabled()) visit(*graphic, node);
    }
    for (GameObject* child : object.Children()) {
      if (!child->ActiveInHierarchy() || child->IsDestroyed()) continue;
      UiNode below = node;
      if (const RectTransform* rect = child->GetComponent<RectTransform>()) {
        Affine2 localToParent;
        rect->LayoutIn(node.LocalRect, below.LocalRect, localToParent);
        below.LocalToCanvas = node.LocalToCanvas * localToParent;
      }
      WalkObject(*child, below, visit);
    }
  }
};

}  // namespace Engine
