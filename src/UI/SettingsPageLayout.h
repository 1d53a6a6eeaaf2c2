#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace Engine {
class RectTransform;
}

namespace UI {

// Lays the settings page out in code for the canvas size, orientation, safe area and banner: a
// title, a panel of steering cards and a panel of orientation cards, their hints and the OK button,
// stacked in portrait and side by side in landscape. Pages with a header over each panel use the
// "A" variants, the others a plain title per panel. Every element is optional. Distances are canvas
// units from the canvas centre.
class SettingsPageLayout : public Engine::Component {
 public:
  using Rect = Engine::RectTransform*;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

  void Layout();
  void LayoutPortraitA(float banner);
  void LayoutLandscapeA();
  void LayoutPortrait(float banner);
  void LayoutLandscape();

  Rect pageTitle = nullptr;
  Rect modesPanel = nullptr;
  Rect orientationPanel = nullptr;
  Rect modeTitle = nullptr;
  Rect orientationTitle = nullptr;
  std::vector<Rect> modeCards;
  std::vector<Rect> orientationCards;
  Rect boostHint = nullptr;
  Rect orientationHint = nullptr;
  Rect divider = nullptr;
  Rect okButton = nullptr;
  Rect modeHeader = nullptr;
  Rect orientationHeader = nullptr;
  float cardArtSize = 190.0f;
  Engine::Vector2 okButtonSize{170.0f, 73.0f};
  Engine::Vector2 lastHalf;

 private:
  bool OkShown() const;
  // The canvas y of the safe area's lower edge, and the space left above it for the page's body.
  static float SafeBottom();
  static float Room(float banner);
  static float BannerTop();
  void Row(const std::vector<Rect>& cards, float cx, float y, float size, float gap) const;
  void Panel(Rect panel, Rect header, Rect hint, const std::vector<Rect>& cards, float x, float cy, float w, float h, float card,
             float gap, float pad, float k) const;

  int layoutToken = 0;
};

}  // namespace UI
