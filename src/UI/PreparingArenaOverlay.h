#pragma once

#include "engine/core/Component.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace UI {

// Covers the first moments of an online match: a dimmed screen with "Preparing arena" and
// animated dots. After 0.35 s the arena freezes (time scale 0) until the overlay's time is up; it
// then lets touches through and fades out over 0.25 s. All of it runs on unscaled time.
class PreparingArenaOverlay : public Engine::Component {
 public:
  static constexpr float FreezeAfter = 0.35f;
  static constexpr float FadeSeconds = 0.25f;

  // Builds the overlay over the whole root canvas above `anyUiChild` and runs it for `seconds`.
  // Returns null when `anyUiChild` is on no canvas.
  static PreparingArenaOverlay* Show(Engine::GameObject& anyUiChild, float seconds);

  void Update() override;
  void OnDestroy() override;

  Engine::Image* dim = nullptr;
  Engine::Text* label = nullptr;
  float heldTimeScale = 1.0f;

 private:
  float seconds = 1.2f;
  float startedAt = 0.0f;
  float fadeStartedAt = -1.0f;
  bool frozen = false;
};

}  // namespace UI
