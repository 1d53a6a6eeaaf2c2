#pragma once

#include "engine/render/Sprite.h"

namespace UI {

// Whether `sprite` has a nine-slice border, so that it is drawn sliced rather than stretched.
inline bool HasSliceBorder(const Engine::Sprite* sprite) {
  if (!sprite) return false;
  const Engine::SpriteBorder b = sprite->Border();
  return b.left > 0.0f || b.bottom > 0.0f || b.right > 0.0f || b.top > 0.0f;
}

}  // namespace UI
