/*
 * Sizes an element to the canvas on enabling, on the layout-change event and, through `Update`,
 * when the canvas size no longer matches the one last applied.
 */
#include "UI/FullScreenRect.h"

#include "UI/OrientationController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace UI {

void FullScreenRect::OnEnable() {
  // Token 0 means not subscribed, so enabling again while subscribed adds no second callback.
  if (layoutToken == 0) layoutToken = OrientationController::LayoutChanged.Subscribe([this] { Apply(); });
  Apply();
}

void FullScreenRect::OnDisable() {
  OrientationController::LayoutChanged.Unsubscribe(layoutToken);
  layoutToken = 0;
}

// A scene torn down as a whole destroys its objects without disabling them first.
void FullScreenRect::OnDestroy() { OnDisable(); }

void FullScreenRect::Update() {
  const Engine::Vector2 size = OrientationController::CanvasHalfSize() * 2.0f;
  if (Engine::Vector2::SqrDistance(size, applied) >= 1e-10f) Apply();
}

void FullScreenRect::Apply() {
  const Engine::Vector2 size = OrientationController::CanvasHalfSize() * 2.0f;
  // Leaving before `applied` is set makes `Update` try again next frame.
  if (size.x <= 0 || size.y <= 0) return;
  auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
  if (!rect) return;
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->Pivot = {0.5f, 0.5f};
  rect->AnchoredPosition = {};
  rect->SizeDelta = size;
  applied = size;
}

}  // namespace UI
