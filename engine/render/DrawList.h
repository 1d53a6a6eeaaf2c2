#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/Sprite.h"

namespace Engine {

class Scene;
class SpriteRenderer;
class TextMesh;

// One thing to draw, in world space.
struct DrawItem {
  const Sprite* SpriteSource = nullptr;  // set for sprites
  const TextMesh* Text = nullptr;        // set for world text
  Vector3 Position;
  float Rotation = 0.0f;
  Vector2 Scale{1.0f, 1.0f};
  Color Tint;
  SpriteDrawMode DrawMode = SpriteDrawMode::Simple;
  Vector2 Size{1.0f, 1.0f};  // sliced or tiled size
  int SortingLayer = 0;
  int SortingOrder = 0;
  std::size_t Sequence = 0;  // creation order, the last tie-break
};

// The frame's world drawing, sorted back to front. The storage is kept between frames so that
// building it allocates nothing once it has grown.
class DrawList {
 public:
  void Build(const Scene& scene);
  const std::vector<DrawItem>& Items() const { return items; }

 private:
  std::vector<DrawItem> items;
};

}  // namespace Engine
