#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace Engine {

// A drop shadow under the text of a `Text` on the same object: the text drawn again first,
// `EffectDistance` canvas units away (x right, y up), in `EffectColor` (times the text's own
// alpha with `UseGraphicAlpha`). Several effects on one object draw in component order.
class Shadow : public Component {
 public:
  virtual int CopyCount() const { return 1; }
  virtual Vector2 CopyOffset(int) const { return EffectDistance; }

  Color EffectColor{0.0f, 0.0f, 0.0f, 0.5f};
  Vector2 EffectDistance{1.0f, -1.0f};
  bool UseGraphicAlpha = true;
};

}  // namespace Engine
