#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace Engine {
class RectTransform;
class Scene;
}  // namespace Engine

namespace UI {

class PopupState;

// Scales and centres a popup's card (its child "Card") into the free part of the screen: inside
// the safe area less `margin`, above the bottom banner's room, and beside (landscape) or above
// (portrait) the square banner advert while that shows for this popup. The popup's root is scaled
// as a whole, between `minScale` and `maxScale` of the fit times `sizeFactor`; its "Dim" child is
// kept over the whole screen. While its popup (the `PopupState` on the same object) is open and
// carries the square banner, it holds the ads manager's square-banner request. It fits again when
// the layout changes and, after each frame's updates, when its layout fingerprint differs.
class PopupFit : public Engine::Component {
 public:
  // Gives every popup of `scene` (inactive ones too) that has a `PopupState`, a "Card" child and
  // no fit yet its fit.
  static void AddToPopups(Engine::Scene& scene);

  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Fit();

  float maxScale = 1.3f;
  float minScale = 0.8f;
  float sizeFactor = 0.9f;
  float margin = 14.0f;

  bool SquareRequested() const { return squareRequested; }

 private:
  bool PopupOpen() const;
  bool UsesSquareBanner() const;
  bool SquareBannerBeside() const;
  int Signature() const;
  void UpdateSquareRequest();
  void KeepDimOverScreen(float scale, Engine::Vector2 position) const;

  Engine::RectTransform* card = nullptr;
  float baseDepth = 0.0f;
  bool captured = false;
  int signature = 0;
  bool squareRequested = false;
  int layoutToken = 0;
};

}  // namespace UI
