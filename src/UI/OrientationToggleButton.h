#pragma once

#include "engine/core/Component.h"

namespace Engine {
class RectTransform;
}

namespace UI {

// A small button that flips the screen orientation; its icon lies on its side in portrait.
class OrientationToggleButton : public Engine::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void Toggle();
  void Refresh();

  Engine::RectTransform* icon = nullptr;
};

}  // namespace UI
