#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace Engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Sits beside a root `Canvas` and decides how many screen pixels one canvas unit covers. With
// `ScaleWithScreenSize` the factor blends the width and height ratios to the reference resolution
// logarithmically: 2 ^ lerp(log2(w / refW), log2(h / refH), MatchWidthOrHeight), so 0 keeps the
// reference width, 1 keeps the reference height, and 0.5 treats doubling either side alike. The
// game's canvases all scale with the screen, hence that default.
class CanvasScaler : public Component {
 public:
  // The factor for a screen of `width` x `height` pixels; never 0.
  float ScaleFactorFor(float width, float height) const;

  CanvasScaleMode UiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vector2 ReferenceResolution{800.0f, 600.0f};
  float MatchWidthOrHeight = 0.0f;  // 0..1
  float ConstantScaleFactor = 1.0f;
  // A sprite with this many pixels per unit shows one texel per canvas unit (sliced borders, native size).
  float ReferencePixelsPerUnit = 100.0f;
};

}  // namespace Engine
