#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/Texture.h"

namespace Art {

// Signed distances in pixels from a point to the edge of a primitive shape, negative inside. The
// canvas turns a distance into pixel coverage, which is what anti-aliases every edge, and shapes
// combine with min (union), max (intersection) and negation (cut-out).
namespace Distance {
float Circle(Engine::Vector2 p, Engine::Vector2 centre, float radius);
// A close approximation that is exact on the axes and on circles.
float Ellipse(Engine::Vector2 p, Engine::Vector2 centre, Engine::Vector2 radii);
float Box(Engine::Vector2 p, Engine::Vector2 min, Engine::Vector2 max);
// A box whose corners are rounded by `radius`.
float RoundedBox(Engine::Vector2 p, Engine::Vector2 min, Engine::Vector2 max, float radius);
// A thick line with round ends.
float Segment(Engine::Vector2 p, Engine::Vector2 a, Engine::Vector2 b, float halfWidth);
// Any simple polygon, convex or not (even-odd inside test).
float Polygon(Engine::Vector2 p, std::span<const Engine::Vector2> points);
// The share of a pixel covered by a shape whose edge is `distance` pixels from the pixel's centre.
inline float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }
}  // namespace Distance

// An opaque colour from its 0xRRGGBB value.
constexpr Engine::Color HexColor(std::uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFFu) / 255.0f, static_cast<float>((rgb >> 8) & 0xFFu) / 255.0f,
          static_cast<float>(rgb & 0xFFu) / 255.0f, 1.0f};
}

// The colour with red, green and blue multiplied by k (darker below 1, brighter above).
constexpr Engine::Color Scaled(Engine::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The corners of a star of `points` points with outer radius 1 and inner radius `inner`, the first
// point straight up (y down).
std::vector<Engine::Vector2> StarOutline(int points, float inner);

// A small RGBA drawing surface for the generated images. Coordinates are pixels with y down and
// pixel (x, y) centred at (x + 0.5, y + 0.5); colours are straight (not premultiplied) and are
// blended over what is already there. Pixels are kept premultiplied in floats so that shapes laid
// over transparent areas keep exact colours, and `ToTexture` converts once at the end.
class Canvas {
 public:
  Canvas(int width, int height, Engine::Color fill = Engine::Color::Clear());

  void Fill(Engine::Color color);
  void FillRect(Engine::Vector2 min, Engine::Vector2 max, Engine::Color color);
  void FillCircle(Engine::Vector2 centre, float radius, Engine::Color color);
  // A disc with a second disc cut out of it: a ring when the centres meet, a crescent otherwise.
  void FillCutDisc(Engine::Vector2 centre, float radius, Engine::Vector2 cutCentre, float cutRadius, Engine::Color color);
  void FillPolygon(std::span<const Engine::Vector2> points, Engine::Color color);
  void FillLine(Engine::Vector2 a, Engine::Vector2 b, float thickness, Engine::Color color);

  // Until `ClearClip`, shapes are cut (anti-aliased) at the edges of this rectangle.
  void SetClip(Engine::Vector2 min, Engine::Vector2 max);
  void ClearClip() { clipped = false; }

  // Blends `color` over every pixel with the pixel's share of `coverage` (one value 0..1 a pixel, row by row).
  void FillMask(std::span<const float> coverage, Engine::Color color);
  // Blends `color` over the pixels whose centre lies inside the shape with the signed pixel
  // distance `distance`, visiting only the pixels of [minX, maxX) × [minY, maxY) (and of the clip).
  template <class DistanceFn>
  void FillShape(DistanceFn&& distance, Engine::Color color, float minX, float minY, float maxX, float maxY);
  template <class DistanceFn>
  void FillShape(DistanceFn&& distance, Engine::Color color) {
    FillShape(std::forward<DistanceFn>(distance), color, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
  }
  // Sets every pixel to `colorAt(pixel centre)`.
  template <class ColorFn>
  void Paint(ColorFn&& colorAt);
  // Multiplies red, green and blue of every pixel by `factorAt(pixel centre)`.
  template <class FactorFn>
  void Shade(FactorFn&& factorAt);
  // Keeps only a disc filling the canvas, its outer `softness` (share of the radius) fading out.
  void MaskDisc(float softness);

  std::shared_ptr<Engine::Texture> ToTexture(std::string name, Engine::WrapMode wrap = Engine::WrapMode::Clamp) const;

 private:
  void Blend(std::size_t index, Engine::Color color, float coverage);

  int width;
  int height;
  std::vector<Engine::Color> pixels;
  bool clipped = false;
  Engine::Vector2 clipMin;
  Engine::Vector2 clipMax;
};

template <class DistanceFn>
void Canvas::FillShape(DistanceFn&& distance, Engine::Color color, float minX, float minY, float maxX, float maxY) {
  if (clipped) {
    minX = std::max(minX, clipMin.x);
    minY = std::max(minY, clipMin.y);
    maxX = std::min(maxX, clipMax.x);
    maxY = std::min(maxY, clipMax.y);
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(minX)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)) - 1);
  const int x1 = std::min(width, static_cast<int>(std::ceil(maxX)) + 1);
  const int y1 = std::min(height, static_cast<int>(std::ceil(maxY)) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Engine::Vector2 p{x + 0.5f, y + 0.5f};
      const float d = clipped ? std::max(distance(p), Distance::Box(p, clipMin, clipMax)) : distance(p);
      const float coverage = Distance::Coverage(d);
      if (coverage > 0.0f) Blend(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x), color, coverage);
    }
  }
}

template <class ColorFn>
void Canvas::Paint(ColorFn&& colorAt) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Engine::Color c = colorAt(Engine::Vector2{x + 0.5f, y + 0.5f});
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    }
  }
}

template <class FactorFn>
void Canvas::Shade(FactorFn&& factorAt) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float k = factorAt(Engine::Vector2{x + 0.5f, y + 0.5f});
      Engine::Color& p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
      p.r = std::min(p.r * k, p.a);
      p.g = std::min(p.g * k, p.a);
      p.b = std::min(p.b * k, p.a);
    }
  }
}

}  // namespace Art
