#pragma once

#include "engine/ui/TextMeasurer.h"

namespace Engine {

// Fixed, font-free metrics so that layout can be worked out by hand: every character advances
// 0.55 x size (bold too), a line is 1.2 x size high and the ascent is 0.95 x size. The fallback
// while no backend measurer is installed, and what the UI's unit tests measure with.
class MonospaceTextMeasurer : public TextMeasurer {
 public:
  static constexpr float AdvanceFactor = 0.55f;
  static constexpr float LineHeightFactor = 1.2f;
  static constexpr float AscentFactor = 0.95f;

  float LineHeight(float size) const override { return LineHeightFactor * size; }
  float Ascent(float size) const override { return AscentFactor * size; }
  float Advance(char32_t, float size, bool) const override { return AdvanceFactor * size; }
};

}  // namespace Engine
