#include "engine/backend/sdl/TexelShape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Engine::Sdl {
namespace {

// Levels (of 255) by which a texel may differ from the texture turned an eighth of a turn; the
// rims of the generated round shapes stay well within it, any corner or stripe goes far beyond.
constexpr float Tolerance = 24.0f;
constexpr int SmallestSide = 4;

// A texel with its colour weighted by its alpha, so that invisible texels compare equal whatever
// their colour; outside the texture everything is transparent.
using Premultiplied = std::array<float, 4>;

Premultiplied TexelAt(const Texture& texture, int x, int y) {
  if (x < 0 || y < 0 || x >= texture.Width() || y >= texture.Height()) return {0, 0, 0, 0};
  const std::uint8_t* p = texture.Pixels() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.Width()) + static_cast<std::size_t>(x)) * 4;
  const float alpha = p[3] / 255.0f;
  return {p[0] * alpha, p[1] * alpha, p[2] * alpha, static_cast<float>(p[3])};
}

Premultiplied Bilinear(const Texture& texture, float x, float y) {
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0);
  const float fy = y - static_cast<float>(y0);
  const Premultiplied a = TexelAt(texture, x0, y0), b = TexelAt(texture, x0 + 1, y0);
  const Premultiplied c = TexelAt(texture, x0, y0 + 1), d = TexelAt(texture, x0 + 1, y0 + 1);
  Premultiplied mixed{};
  for (std::size_t i = 0; i < mixed.size(); ++i) {
    mixed[i] = (a[i] * (1 - fx) + b[i] * fx) * (1 - fy) + (c[i] * (1 - fx) + d[i] * fx) * fy;
  }
  return mixed;
}

}  // namespace

bool TexelShape::IsOpaque(const Texture& texture) {
  const std::size_t texels = static_cast<std::size_t>(texture.Width()) * static_cast<std::size_t>(texture.Height());
  const std::uint8_t* pixels = texture.Pixels();
  for (std::size_t i = 0; i < texels; ++i) {
    if (pixels[i * 4 + 3] != 255) return false;
  }
  return true;
}

bool TexelShape::IsRoundSymmetric(const Texture& texture) {
  const int side = texture.Width();
  if (side != texture.Height() || side < SmallestSide) return false;
  const float centre = static_cast<float>(side) / 2.0f;
  const float turn = std::sqrt(0.5f);  // cosine and sine of an eighth of a turn
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - centre;
      const float dy = static_cast<float>(y) + 0.5f - centre;
      const Premultiplied turned = Bilinear(texture, centre + turn * (dx - dy) - 0.5f, centre + turn * (dx + dy) - 0.5f);
      const Premultiplied here = TexelAt(texture, x, y);
      for (std::size_t i = 0; i < here.size(); ++i) {
        if (std::abs(here[i] - turned[i]) > Tolerance) return false;
      }
    }
  }
  return true;
}

}  // namespace Engine::Sdl
