#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace Engine {
class RectTransform;
class Scene;
}  // namespace Engine

namespace UI {

// Keeps the main menu's centre column (logo, score labels, name field, play buttons) inside the
// space left between the notch, the banner advert and the corner buttons: the column is moved when
// it only overlaps, and shrunk about its middle (never below `minScale`) when it is too tall. It
// fits again whenever the screen, safe area, banner or the set of shown items changes, or when
// something else moved its first item. `Install` gives every main menu of a scene its fit.
class SafeColumnFit : public Engine::Component {
 public:
  // Gives every "MainMenu" rectangle of `scene` that has a "TitleLogo" child and no fit yet its
  // column fit, and fits it. `placeBestScoreLabel` lets the flow controller place its label
  // before each fit; it may be empty.
  static void Install(Engine::Scene& scene, const std::function<void()>& placeBestScoreLabel);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;
  void Fit();
  bool IsFitting() const { return isFitting; }

  std::vector<Engine::RectTransform*> column;
  std::vector<Engine::RectTransform*> keepClear;
  float gap = 8.0f;
  float minScale = 0.6f;
  int signature = 0;
  std::function<void()> placeBestScoreLabel;

 private:
  // Where an item stands and how large it is.
  struct ItemPose {
    Engine::Vector2 Position;
    Engine::Vector3 Scale;
    bool operator==(const ItemPose&) const = default;
  };

  int Signature() const;
  bool FirstItemMoved() const;
  void FitColumn();
  void RestoreUnfitted();
  void RememberFitted();


  bool isFitting = false;
  Engine::Vector2 fittedPosition;
  Engine::Vector3 fittedScale{1.0f, 1.0f, 1.0f};
  int layoutToken = 0;
  // Items without their own pose are put back where they stood before the fit moved them, so
  // repeated fits never compound; one moved by something else since keeps its new place.
  std::vector<ItemPose> unfitted;
  std::vector<ItemPose> fitted;
};

}  // namespace UI
