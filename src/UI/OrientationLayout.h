#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace UI {

// Gives a UI element one pose per orientation: the scene authors the portrait pose, and the pose
// the element has when the scene is built becomes the landscape pose. The element takes the pose
// of the current orientation whenever the layout changes (and its edge anchor, if any, the pose's
// edge offsets).
class OrientationLayout : public Engine::Component {
 public:
  struct Pose {
    Engine::Vector2 anchoredPosition;
    Engine::Vector2 sizeDelta;
    Engine::Vector3 scale{0.0f, 0.0f, 0.0f};  // all zeros mean 1, 1, 1
    int edgeOffsetX = 0;
    int edgeOffsetY = 0;
  };

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  // Puts the element into the pose of the current orientation.
  void Apply();

  Pose portrait;
  Pose landscape;
  bool captured = false;
  int appliedMode = -1;

 private:
  void Capture();

  int layoutToken = 0;
  bool started = false;
};

}  // namespace UI
