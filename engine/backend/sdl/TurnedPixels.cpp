#include "engine/backend/sdl/TurnedPixels.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

namespace Engine::Sdl {
namespace {

constexpr double RadiansPerDegree = std::numbers::pi / 180.0;
constexpr double FixedOne = 65536.0;
constexpr int FixedHalf = 1 << 15;

// The angle in quarter turns, 0 to 3, when it is a whole number of them; otherwise -1. Such turns
// move pixels without sampling.
int QuarterTurns(double angle) {
  const int quarters = static_cast<int>(angle / 90.0);
  if (quarters != angle / 90.0) return -1;
  return (quarters % 4 + 4) % 4;
}

// One channel (at `shift`) of a and b mixed by weight/65536 towards b, rounded down.
int Mix(std::uint32_t a, std::uint32_t b, int weight, int shift) {
  const int from = static_cast<int>((a >> shift) & 0xFFu);
  const int to = static_cast<int>((b >> shift) & 0xFFu);
  return (((to - from) * weight) >> 16) + from;
}

std::uint32_t Bilinear(std::uint32_t c00, std::uint32_t c01, std::uint32_t c10, std::uint32_t c11, int ex, int ey) {
  std::uint32_t result = 0;
  for (const int shift : {0, 8, 16, 24}) {
    const int top = Mix(c00, c01, ex, shift);
    const int bottom = Mix(c10, c11, ex, shift);
    result |= static_cast<std::uint32_t>((((bottom - top) * ey) >> 16) + top) << shift;
  }
  return result;
}

class Sampler {
 public:
  Sampler(const std::uint32_t* pixels, int width, int height, const Turn& turn)
      : pixels(pixels),
        width(width),
        height(height),
        flipX((turn.Flip & SDL_FLIP_HORIZONTAL) != 0),
        flipY((turn.Flip & SDL_FLIP_VERTICAL) != 0) {}

  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }

  // The texel under the 16.16 point (u, v), the mirror applied to the texel found.
  std::uint32_t Nearest(int u, int v) const {
    int x = u >> 16;
    int y = v >> 16;
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    if (flipX) x = width - 1 - x;
    if (flipY) y = height - 1 - y;
    return At(x, y);
  }

  // The four texels right and below of (u, v) mixed by its fraction; the mirror is applied to the
  // block found and swaps its texels, and a block that does not lie wholly inside is transparent.
  std::uint32_t Smooth(int u, int v) const {
    int x = u >> 16;
    int y = v >> 16;
    if (flipX) x = width - 1 - x;
    if (flipY) y = height - 1 - y;
    if (x < 0 || y < 0 || x >= width - 1 || y >= height - 1) return 0;
    std::uint32_t c00 = At(x, y), c01 = At(x + 1, y), c10 = At(x, y + 1), c11 = At(x + 1, y + 1);
    if (flipX) {
      std::swap(c00, c01);
      std::swap(c10, c11);
    }
    if (flipY) {
      std::swap(c00, c10);
      std::swap(c01, c11);
    }
    return Bilinear(c00, c01, c10, c11, u & 0xFFFF, v & 0xFFFF);
  }

 private:
  const std::uint32_t* pixels;
  int width;
  int height;
  bool flipX;
  bool flipY;
};

// A whole number of quarter turns: every pixel comes from one texel.
void TurnByQuarters(const std::uint32_t* pixels, int width, int height, int quarters, int flip, const SDL_Rect& bounds,
                    std::uint32_t* out, int outPitch) {
  for (int y = 0; y < bounds.h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) + static_cast<std::ptrdiff_t>(y) * outPitch);
    for (int x = 0; x < bounds.w; ++x) {
      int column = x, line = y;
      switch (quarters) {
        case 1: column = y, line = height - 1 - x; break;
        case 2: column = width - 1 - x, line = height - 1 - y; break;
        case 3: column = width - 1 - y, line = x; break;
        default: break;
      }
      if ((flip & SDL_FLIP_HORIZONTAL) != 0) column = width - 1 - column;
      if ((flip & SDL_FLIP_VERTICAL) != 0) line = height - 1 - line;
      row[x] = pixels[static_cast<std::size_t>(line) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)];
    }
  }
}

// The largest difference of two pixels' alpha and alpha-weighted colour channels.
int Difference(std::uint32_t a, std::uint32_t b) {
  const int alphaA = static_cast<int>(a >> 24);
  const int alphaB = static_cast<int>(b >> 24);
  int largest = std::abs(alphaA - alphaB);
  for (const int shift : {0, 8, 16}) {
    const int colourA = static_cast<int>((a >> shift) & 0xFFu) * alphaA;
    const int colourB = static_cast<int>((b >> shift) & 0xFFu) * alphaB;
    largest = std::max(largest, std::abs(colourA - colourB) / 255);
  }
  return largest;
}

}  // namespace

SDL_Rect TurnedBounds(int width, int height, const Turn& turn) {
  const double radians = turn.Angle * RadiansPerDegree;
  const double sine = std::sin(radians);
  const double cosine = std::cos(radians);
  double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
  bool first = true;
  for (const double y : {0.5, height - 0.5}) {
    for (const double x : {0.5, width - 0.5}) {
      const double dx = x - turn.Pivot.x;
      const double dy = y - turn.Pivot.y;
      const double tx = cosine * dx - sine * dy + turn.Pivot.x;
      const double ty = sine * dx + cosine * dy + turn.Pivot.y;
      minX = first ? tx : std::min(minX, tx);
      maxX = first ? tx : std::max(maxX, tx);
      minY = first ? ty : std::min(minY, ty);
      maxY = first ? ty : std::max(maxY, ty);
      first = false;
    }
  }
  const int left = static_cast<int>(std::floor(minX));
  const int top = static_cast<int>(std::floor(minY));
  SDL_Rect bounds{left, top, static_cast<int>(std::ceil(maxX)) - left, static_cast<int>(std::ceil(maxY)) - top};
  // Whole quarter turns keep the image's own size, whatever the rounding of the turned corners.
  if (const int quarters = QuarterTurns(turn.Angle); quarters >= 0) {
    bounds.w = quarters % 2 == 0 ? width : height;
    bounds.h = quarters % 2 == 0 ? height : width;
  }
  return bounds;
}

void TurnPixels(const std::uint32_t* pixels, int width, int height, const Turn& turn, const SDL_Rect& bounds,
                std::uint32_t* out, int outPitch) {
  if (const int quarters = QuarterTurns(turn.Angle); quarters >= 0) {
    TurnByQuarters(pixels, width, height, quarters, turn.Flip, bounds, out, outPitch);
    return;
  }
  // Turning back by the angle: a step right in the turned image is (cos, -sin) in the upright one,
  // a step down (sin, cos); the pixel centre (x + 0.5) samples the texel grid at x + 0.5 - 0.5.
  const double radians = turn.Angle * RadiansPerDegree;
  const int stepX = static_cast<int>(std::cos(radians) * FixedOne);
  const int stepY = static_cast<int>(-std::sin(radians) * FixedOne);
  const int pivotX = static_cast<int>(turn.Pivot.x * FixedOne);
  const int pivotY = static_cast<int>(turn.Pivot.y * FixedOne);
  const Sampler sampler(pixels, width, height, turn);
  for (int y = 0; y < bounds.h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) + static_cast<std::ptrdiff_t>(y) * outPitch);
    const double fromX = static_cast<double>(bounds.x) + 0.5 - turn.Pivot.x;
    const double fromY = static_cast<double>(bounds.y) + y + 0.5 - turn.Pivot.y;
    int u = static_cast<int>((stepX * fromX - stepY * fromY) + pivotX - FixedHalf);
    int v = static_cast<int>((stepY * fromX + stepX * fromY) + pivotY - FixedHalf);
    if (turn.Smooth) {
      for (int x = 0; x < bounds.w; ++x, u += stepX, v += stepY) row[x] = sampler.Smooth(u, v);
    } else {
      for (int x = 0; x < bounds.w; ++x, u += stepX, v += stepY) row[x] = sampler.Nearest(u, v);
    }
  }
}

bool LooksTheSameTurned(const std::uint32_t* pixels, int width, int height, SDL_FPoint pivot, bool smooth, int tolerance,
                        std::vector<std::uint32_t>& scratch) {
  auto upright = [&](int x, int y) {
    return x < 0 || y < 0 || x >= width || y >= height ? 0u : pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  };
  for (const double angle : {45.0, 30.0, 10.0}) {
    const Turn turn{angle, pivot, SDL_FLIP_NONE, smooth};
    const SDL_Rect bounds = TurnedBounds(width, height, turn);
    scratch.resize(static_cast<std::size_t>(bounds.w) * static_cast<std::size_t>(bounds.h));
    TurnPixels(pixels, width, height, turn, bounds, scratch.data(), bounds.w * 4);
    auto turned = [&](int x, int y) {
      x -= bounds.x;
      y -= bounds.y;
      return x < 0 || y < 0 || x >= bounds.w || y >= bounds.h ? 0u : scratch[static_cast<std::size_t>(y) * static_cast<std::size_t>(bounds.w) + static_cast<std::size_t>(x)];
    };
    for (int y = std::min(0, bounds.y); y < std::max(height, bounds.y + bounds.h); ++y) {
      for (int x = std::min(0, bounds.x); x < std::max(width, bounds.x + bounds.w); ++x) {
        if (Difference(upright(x, y), turned(x, y)) > tolerance) return false;
      }
    }
  }
  return true;
}

}  // namespace Engine::Sdl
