/*
 * Builds sprites from a texture and a rectangle, replacing a pixels-per-unit value that is not
 * positive with 1 so that size divisions stay defined.
 */
#include "engine/render/Sprite.h"

namespace Engine {

Sprite::Sprite(std::string spriteName, std::shared_ptr<Texture> tex, Rect r, Vector2 p, float ppu, SpriteBorder b)
    : name(std::move(spriteName)), texture(std::move(tex)), rect(r), pivot(p), pixelsPerUnit(ppu > 0 ? ppu : 1.0f),
      border(b) {}

// The texture must not be null. Its size and name are read before the pointer is moved.
std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
  const Rect rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  std::string name = texture->Name();
  return std::make_shared<Sprite>(std::move(name), std::move(texture), rect, Vector2{0.5f, 0.5f}, pixelsPerUnit);
}

}  // namespace Engine
