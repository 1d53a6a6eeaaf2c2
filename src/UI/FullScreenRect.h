#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace UI {

// Keeps a UI element covering the whole canvas (backdrops, touch areas), whatever the screen's
// shape: centred anchors and pivot, no offset, the canvas's full size.
class FullScreenRect : public Engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void Apply();

  Engine::Vector2 applied{-1.0f, -1.0f};

 private:
  int layoutToken = 0;
};

}  // namespace UI
