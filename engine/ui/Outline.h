#pragma once

#include "engine/ui/Shadow.h"

namespace Engine {

// An outline around text: four shadow copies at (+x, +y), (+x, -y), (-x, +y) and (-x, -y) of
// `EffectDistance`.
class Outline : public Shadow {
 public:
  int CopyCount() const override { return 4; }
  Vector2 CopyOffset(int copy) const override {
    return {copy < 2 ? EffectDistance.x : -EffectDistance.x, copy % 2 == 0 ? EffectDistance.y : -EffectDistance.y};
  }
};

}  // namespace Engine
