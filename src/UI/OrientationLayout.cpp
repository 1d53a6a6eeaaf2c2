#include "UI/OrientationLayout.h"

#include "UI/OrientationController.h"
#include "UI/ScreenEdgeAnchor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace UI {

void OrientationLayout::Start() {
  started = true;
  Apply();
}

// Objects get OnEnable as soon as they are added, before the scene has placed them; the first
// pose is applied in Start, once the landscape pose can be captured from the finished scene.
void OrientationLayout::OnEnable() {
  if (layoutToken == 0) layoutToken = OrientationController::LayoutChanged.Subscribe([this] { Apply(); });
  if (started) Apply();
}

void OrientationLayout::OnDisable() {
  OrientationController::LayoutChanged.Unsubscribe(layoutToken);
  layoutToken = 0;
}

// A scene torn down as a whole destroys its objects without disabling them first.
void OrientationLayout::OnDestroy() { OnDisable(); }

void OrientationLayout::Update() {
  if ((OrientationController::IsPortraitLayout() ? 1 : 0) != appliedMode) Apply();
}

void OrientationLayout::Capture() {
  captured = true;
  const auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
  if (rect) {
    landscape.anchoredPosition = rect->AnchoredPosition;
    landscape.sizeDelta = rect->SizeDelta;
  }
  landscape.scale = GetTransform().LocalScale();
  if (const auto* anchor = GetGameObject().GetComponent<ScreenEdgeAnchor>()) {
    landscape.edgeOffsetX = anchor->edgeOffsetX;
    landscape.edgeOffsetY = anchor->edgeOffsetY;
  }
}

void OrientationLayout::Apply() {
  if (!captured) Capture();
  appliedMode = OrientationController::IsPortraitLayout() ? 1 : 0;
  const Pose& pose = appliedMode == 1 ? portrait : landscape;
  if (auto* rect = GetGameObject().GetComponent<Engine::RectTransform>()) {
    rect->AnchoredPosition = pose.anchoredPosition;
    rect->SizeDelta = pose.sizeDelta;
  }
  const bool unitScale = pose.scale == Engine::Vector3{};
  GetTransform().SetLocalScale(unitScale ? Engine::Vector3{1.0f, 1.0f, 1.0f} : pose.scale);
  if (auto* anchor = GetGameObject().GetComponent<ScreenEdgeAnchor>()) {
    anchor->edgeOffsetX = pose.edgeOffsetX;
    anchor->edgeOffsetY = pose.edgeOffsetY;
    anchor->Reapply();
  }
}

}  // namespace UI
