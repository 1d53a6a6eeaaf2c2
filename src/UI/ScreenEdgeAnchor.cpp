/*
 * Derives the element's anchored position from the safe area's edges and its offsets, then raises
 * it over the banner if they would meet. Update compares the inputs with those Reapply last
 * recorded and places the element again only when one differs.
 */
#include "UI/ScreenEdgeAnchor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace UI {
namespace {

bool SameRect(const Engine::Rect& a, const Engine::Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

void ScreenEdgeAnchor::Start() { Reapply(); }

void ScreenEdgeAnchor::Update() {
  if (InputsChanged()) Reapply();
}

bool ScreenEdgeAnchor::InputsChanged() const {
  return !(lastScreen == OrientationController::ScreenSize()) || !SameRect(lastSafeArea, OrientationController::SafeArea()) ||
         lastBanner != OrientationController::BannerSpaceNeeded();
}

void ScreenEdgeAnchor::Reapply() {
  // Recorded before the early returns, so a placement that is impossible now is not retried every
  // frame.
  lastScreen = OrientationController::ScreenSize();
  lastSafeArea = OrientationController::SafeArea();
  lastBanner = OrientationController::BannerSpaceNeeded();
  if (Engine::Screen::Height() <= 0) return;
  auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
  if (!rect) return;

  const Engine::Vector2 half = OrientationController::CanvasHalfSize();
  const float k = OrientationController::PixelScale();
  const Engine::Rect& safe = lastSafeArea;
  const float bottomEdge = k * safe.y - half.y;
  Engine::Vector2 at = rect->AnchoredPosition;
  // With half.x 360, k 0.5, a safe area from 0 to 1440 pixels and offset -50, x becomes -360 + 720
  // - 50 = 310.
  if (edgeOffsetX < 0) at.x = -half.x + k * (safe.x + safe.width) + static_cast<float>(edgeOffsetX);
  if (edgeOffsetX > 0) at.x = -half.x + k * safe.x + static_cast<float>(edgeOffsetX);
  if (edgeOffsetY < 0) at.y = -half.y + k * (safe.y + safe.height) + static_cast<float>(edgeOffsetY);
  if (edgeOffsetY > 0) at.y = bottomEdge + static_cast<float>(edgeOffsetY);
  // `minX` applies only to left-anchored elements; `maxX` applies to the others, including those
  // with offset 0.
  at.x = edgeOffsetX > 0 ? std::max(at.x, static_cast<float>(minX)) : std::min(at.x, static_cast<float>(maxX));

  if (edgeOffsetY > 0 && clearBannerAd && lastBanner) {
    const Engine::Vector2 banner = OrientationController::BannerSizeUnits();
    const Engine::Vector2 size = rect->Size();
    const Engine::Vector3 scale = GetTransform().LocalScale();
    const float width = size.x * std::fabs(scale.x);
    const float height = size.y * std::fabs(scale.y);
    const float left = at.x - width * rect->Pivot.x;
    const float right = left + width;
    const float clearX = banner.x * 0.5f + BannerGap;
    // In landscape the banner only covers the middle of the bottom edge.
    const bool besideBanner = !OrientationController::IsPortraitLayout() && (left >= clearX || right <= -clearX);
    if (!besideBanner) {
      // With the bottom edge at -640, a banner 100 high and the element's lower side at -620, the
      // lift is -530 + 620 = 90. Clamping at 0 keeps an element already above the banner from
      // being pulled down.
      const float lift = (bottomEdge + banner.y + BannerGap) - (at.y - height * rect->Pivot.y);
      at.y += Engine::Mathf::Clamp(lift, 0.0f, banner.y + BannerGap);
    }
  }
  rect->AnchoredPosition = at;
}

}  // namespace UI
