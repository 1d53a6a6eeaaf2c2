#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace Utilities {

// The "HD"/"SD" switch of the settings page. It decides how the arena floor is sampled: smoothly
// (bilinear) in HD, texel by texel (point, the cheaper path) in SD. The scene binds `label` to the
// switch button's text and `targetMaterial` to the floor, which keeps the filter it is given for
// every floor texture it shows. Every start begins in HD; the last choice is stored but never read
// back. Snake drawing asks `IsHighQuality`, which answers true whatever the switch shows.
class RenderQuality : public Engine::Component {
 public:
  std::function<void(const std::string&)> label;
  // The floor: takes the filter its textures are sampled with.
  std::function<void(Engine::FilterMode)> targetMaterial;
  Engine::FilterMode standardShader = Engine::FilterMode::Point;
  Engine::FilterMode highQualityShader = Engine::FilterMode::Bilinear;

  static bool IsHighQuality() { return true; }
  // What the switch shows.
  static bool HighQualitySelected() { return highQuality; }
  // Back to the state of a fresh start (tests).
  static void ResetStatics() { highQuality = true; }

  void Start() override;
  void ToggleQuality();

 private:
  void Apply();

  static inline bool highQuality = true;
};

}  // namespace Utilities
