#pragma once

#include <memory>
#include <string>

#include "engine/core/Vector.h"
#include "engine/render/Texture.h"

namespace Engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

// How a sprite fills its renderer: at its own size, nine-sliced to a size, or repeated over it.
enum class SpriteDrawMode { Simple, Sliced, Tiled };

// Nine-slice borders in pixels.
struct SpriteBorder {
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
};

// A rectangle of a texture drawn as a quad: `PixelsPerUnit` texels make one world unit and `Pivot`
// (0..1 over the rectangle) is the point placed at the object's position.
class Sprite {
 public:
  Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
         SpriteBorder border = {});
  // The whole texture, pivot at the centre.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit);

  const std::string& Name() const { return name; }
  const Texture& GetTexture() const { return *texture; }
  const std::shared_ptr<Texture>& SharedTexture() const { return texture; }
  Rect TextureRect() const { return rect; }
  Vector2 Pivot() const { return pivot; }
  float PixelsPerUnit() const { return pixelsPerUnit; }
  SpriteBorder Border() const { return border; }
  // Size in world units at scale 1.
  Vector2 Size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }

 private:
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;
  Vector2 pivot;
  float pixelsPerUnit;
  SpriteBorder border;
};

}  // namespace Engine
