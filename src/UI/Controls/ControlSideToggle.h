#pragma once

#include "engine/core/Component.h"

namespace Engine {
class RectTransform;
}

namespace UI {
class ScreenEdgeAnchor;
}

namespace UI::Controls {

// Swaps the stick area and the boost area between the left and right edges of the screen, stores
// the side, and gives the toggle's icon a short pop when pressed.
class ControlSideToggle : public Engine::Component {
 public:
  static constexpr int EdgeOffset = 110;

  void Update() override;
  // Bound to the toggle's button.
  void ToggleSide();
  void ApplySavedSide();

  Engine::RectTransform* icon = nullptr;
  ScreenEdgeAnchor* stickArea = nullptr;
  ScreenEdgeAnchor* boostArea = nullptr;
  bool stickOnLeft = true;
  float popProgress = 1.0f;

 private:
  void ApplySide();
  void StepPop();
};

}  // namespace UI::Controls
