/*
 * Samples a texture on the CPU by mixing four neighbouring texels, first along x and then along y.
 * Coordinates are clamped whatever the texture's wrap mode, and its filter mode is not consulted.
 */
#include "engine/render/TextureSampling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace Engine {

Color SampleBilinear(const Texture& texture, Vector2 uv) {
  const int width = texture.Width();
  const int height = texture.Height();
  // Texel centres lie at half positions, hence the shift: with width 4, u = 0.5 gives x = 1.5, an
  // even mix of texels 1 and 2.
  const float x = std::clamp(uv.x, 0.0f, 1.0f) * static_cast<float>(width) - 0.5f;
  const float y = std::clamp(uv.y, 0.0f, 1.0f) * static_cast<float>(height) - 0.5f;
  const int x0 = std::clamp(static_cast<int>(std::floor(x)), 0, width - 1);
  const int y0 = std::clamp(static_cast<int>(std::floor(y)), 0, height - 1);
  const int x1 = std::min(x0 + 1, width - 1);
  const int y1 = std::min(y0 + 1, height - 1);
  // At u = 0, x is -0.5 and x0 is clamped to 0, so the weight would be -0.5; clamping it to 0
  // yields the pure edge texel.
  const float fx = std::clamp(x - static_cast<float>(x0), 0.0f, 1.0f);
  const float fy = std::clamp(y - static_cast<float>(y0), 0.0f, 1.0f);
  const std::uint8_t* pixels = texture.Pixels();
  const auto channel = [pixels, width](int px, int py, std::size_t c) {
    const std::size_t texel = static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px);
    return static_cast<float>(pixels[texel * 4 + c]) / 255.0f;
  };
  std::array<float, 4> out{};
  for (std::size_t c = 0; c < out.size(); ++c) {
    const float top = channel(x0, y0, c) + (channel(x1, y0, c) - channel(x0, y0, c)) * fx;
    const float bottom = channel(x0, y1, c) + (channel(x1, y1, c) - channel(x0, y1, c)) * fx;
    out[c] = top + (bottom - top) * fy;
  }
  return {out[0], out[1], out[2], out[3]};
}

}  // namespace Engine
