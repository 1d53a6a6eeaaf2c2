#pragma once

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

// Draws a sprite at its object's transform, multiplied by a colour.
class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(const Sprite* sprite, Color tint = Color::White(), int sortingOrder = 0)
      : SpriteSource(sprite), Tint(tint) {
    SortingOrder = sortingOrder;
  }

  const Sprite* SpriteSource = nullptr;
  Color Tint = Color::White();
  SpriteDrawMode DrawMode = SpriteDrawMode::Simple;
  Vector2 Size{1.0f, 1.0f};  // world size for sliced and tiled drawing, before the object's scale
};

}  // namespace Engine
