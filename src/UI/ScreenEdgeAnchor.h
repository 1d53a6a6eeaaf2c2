#pragma once

#include <limits>

#include "UI/OrientationController.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace UI {

// Keeps a centre-anchored UI element a fixed number of canvas units from an edge of the safe
// area: a positive offset counts from the left (or bottom) edge, a negative one from the right (or
// top) edge, 0 leaves that axis alone. A bottom-anchored element is lifted clear of a banner
// advert. The element re-places itself whenever the screen, the safe area or the banner changes.
class ScreenEdgeAnchor : public Engine::Component {
 public:
  static constexpr float BannerGap = 10.0f;

  void Start() override;
  void Update() override;
  void Reapply();

  int edgeOffsetX = 0;
  int edgeOffsetY = 0;
  int minX = std::numeric_limits<int>::min();
  int maxX = std::numeric_limits<int>::max();
  bool clearBannerAd = true;

 private:
  bool InputsChanged() const;

  OrientationController::ScreenPixels lastScreen{-1, -1};
  Engine::Rect lastSafeArea{};
  bool lastBanner = false;
};

}  // namespace UI
