/*
 * Computes how many pixels one canvas unit covers, falling back to 1 for sizes or factors that are
 * not positive.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace Engine {

float CanvasScaler::ScaleFactorFor(float width, float height) const {
  if (UiScaleMode == CanvasScaleMode::ConstantPixelSize) return ConstantScaleFactor > 0.0f ? ConstantScaleFactor : 1.0f;
  if (width <= 0.0f || height <= 0.0f || ReferenceResolution.x <= 0.0f || ReferenceResolution.y <= 0.0f) return 1.0f;
  // Blending logarithms balances opposite ratios: 2 and 0.5 at match 0.5 give 1, where a plain
  // average gives 1.25.
  const float logWidth = std::log2(width / ReferenceResolution.x);
  const float logHeight = std::log2(height / ReferenceResolution.y);
  return std::exp2(Mathf::Lerp(logWidth, logHeight, MatchWidthOrHeight));
}

}  // namespace Engine
