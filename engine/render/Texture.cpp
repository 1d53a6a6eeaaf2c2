/*
 * Creates textures with process-unique ids and zeroed, fully transparent pixels, and writes single
 * texels within bounds.
 */
#include "engine/render/Texture.h"

#include <atomic>

namespace Engine {
namespace {
std::atomic<std::uint64_t> nextTextureId{1};
}

// The pixel buffer is sized from the clamped members, which works because width and height are
// declared before it.
Texture::Texture(std::string textureName, int w, int h)
    : name(std::move(textureName)), width(w > 0 ? w : 1), height(h > 0 ? h : 1), id(nextTextureId++),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {}

// Writes outside the image are ignored. The version stays unchanged.
void Texture::SetPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = a;
}

}  // namespace Engine
