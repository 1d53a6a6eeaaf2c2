/*
 * Turns shapes into anti-aliased pixels by asking, at each pixel centre, how far the shape's edge
 * is. The fill methods pair a signed distance with a bounding box and hand both to FillShape,
 * which converts the distance to coverage and passes it to Blend. The buffer holds premultiplied
 * colours throughout: Fill multiplies by alpha on the way in, MaskDisc scales all four channels
 * together, and ToTexture divides alpha out again.
 */
#include "Art/Canvas.h"

#include <cstdint>
#include <limits>
#include <numbers>

namespace Art {

using Engine::Color;
using Engine::Vector2;

namespace Distance {

float Circle(Vector2 p, Vector2 centre, float radius) { return Vector2::Distance(p, centre) - radius; }

// Scales the point so the ellipse becomes a unit circle (k0 is 1 on the edge), then divides by the
// gradient term to return to pixels. With radii (4, 2) and a point 6 to the right, k0 = 1.5 and k1
// = 0.375, giving 1.5 * 0.5 / 0.375 = 2.
float Ellipse(Vector2 p, Vector2 centre, Vector2 radii) {
  const Vector2 d = p - centre;
  const float k0 = std::sqrt((d.x / radii.x) * (d.x / radii.x) + (d.y / radii.y) * (d.y / radii.y));
  const float k1 = std::sqrt((d.x / (radii.x * radii.x)) * (d.x / (radii.x * radii.x)) + (d.y / (radii.y * radii.y)) * (d.y / (radii.y * radii.y)));
  // At the exact centre both terms are zero and the division below would give NaN; the nearest
  // edge is the smaller radius away.
  if (k1 <= 0.0f) return -std::min(radii.x, radii.y);
  return k0 * (k0 - 1.0f) / k1;
}

// Outside, the positive overshoots form a right triangle to the corner; inside, the larger of the
// two negative values is the nearest side. For a box 0..10, the point (13, 14) gives 3 and 4, so
// 5, while (5, 8) gives -2.
float Box(Vector2 p, Vector2 min, Vector2 max) {
  const Vector2 centre = (min + max) * 0.5f;
  const Vector2 half = (max - min) * 0.5f;
  const float qx = std::abs(p.x - centre.x) - half.x;
  const float qy = std::abs(p.y - centre.y) - half.y;
  const float outside = Vector2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.Magnitude();
  return outside + std::min(std::max(qx, qy), 0.0f);
}

// Shrinks the box by the radius and grows the result back, so the radius must not exceed half the
// shorter side.
float RoundedBox(Vector2 p, Vector2 min, Vector2 max, float radius) {
  return Box(p, min + Vector2{radius, radius}, max - Vector2{radius, radius}) - radius;
}

float Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
  const Vector2 ab = b - a;
  const float lengthSquared = ab.SqrMagnitude();
  // A zero-length segment keeps t at 0 and becomes a disc around `a`.
  const float t = lengthSquared > 0.0f ? std::clamp(Vector2::Dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return Vector2::Distance(p, a + ab * t) - halfWidth;
}

float Polygon(Vector2 p, std::span<const Vector2> points) {
  if (points.size() < 3) return std::numeric_limits<float>::max();
  float nearest = std::numeric_limits<float>::max();
  bool inside = false;
  // j trails i and starts at the last corner, so the closing edge is tested too.
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vector2 a = points[i];
    const Vector2 b = points[j];
    const Vector2 edge = b - a;
    const Vector2 w = p - a;
    // The floor keeps a repeated corner, whose edge has no length, from dividing by zero.
    const float t = std::clamp(Vector2::Dot(w, edge) / std::max(edge.SqrMagnitude(), 1e-12f), 0.0f, 1.0f);
    nearest = std::min(nearest, (w - edge * t).SqrMagnitude());
    // Horizontal edges fail the first test, so edge.y is never zero in the division.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * edge.x / edge.y) inside = !inside;
  }
  const float d = std::sqrt(nearest);
  return inside ? -d : d;
}

}  // namespace Distance

// Outer and inner corners alternate in steps of pi / points, starting at -90 degrees; five points
// give ten corners 36 degrees apart.
std::vector<Vector2> StarOutline(int points, float inner) {
  std::vector<Vector2> outline;
  for (int k = 0; k < points * 2; ++k) {
    const float angle = std::numbers::pi_v<float> * (static_cast<float>(k) / static_cast<float>(points) - 0.5f);
    const float radius = k % 2 == 0 ? 1.0f : inner;
    outline.push_back({std::cos(angle) * radius, std::sin(angle) * radius});
  }
  return outline;
}

// The pixel count uses the clamped members, which works because width and height are declared
// before pixels.
Canvas::Canvas(int w, int h, Color fill)
    : width(std::max(w, 1)), height(std::max(h, 1)), pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
  Fill(fill);
}

// Overwrites instead of blending, and ignores the clip.
void Canvas::Fill(Color color) { std::fill(pixels.begin(), pixels.end(), Color{color.r * color.a, color.g * color.a, color.b * color.a, color.a}); }

void Canvas::FillRect(Vector2 min, Vector2 max, Color color) {
  FillShape([=](Vector2 p) { return Distance::Box(p, min, max); }, color, min.x, min.y, max.x, max.y);
}

void Canvas::FillCircle(Vector2 centre, float radius, Color color) {
  FillShape([=](Vector2 p) { return Distance::Circle(p, centre, radius); }, color, centre.x - radius, centre.y - radius, centre.x + radius,
            centre.y + radius);
}

void Canvas::FillCutDisc(Vector2 centre, float radius, Vector2 cutCentre, float cutRadius, Color color) {
  FillShape([=](Vector2 p) { return std::max(Distance::Circle(p, centre, radius), -Distance::Circle(p, cutCentre, cutRadius)); }, color,
            centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
}

void Canvas::FillPolygon(std::span<const Vector2> points, Color color) {
  if (points.empty()) return;
  Vector2 min = points[0];
  Vector2 max = points[0];
  for (const Vector2 point : points) {
    min = {std::min(min.x, point.x), std::min(min.y, point.y)};
    max = {std::max(max.x, point.x), std::max(max.y, point.y)};
  }
  FillShape([points](Vector2 p) { return Distance::Polygon(p, points); }, color, min.x, min.y, max.x, max.y);
}

void Canvas::FillLine(Vector2 a, Vector2 b, float thickness, Color color) {
  const float half = thickness * 0.5f;
  FillShape([=](Vector2 p) { return Distance::Segment(p, a, b, half); }, color, std::min(a.x, b.x) - half, std::min(a.y, b.y) - half,
            std::max(a.x, b.x) + half, std::max(a.y, b.y) + half);
}

void Canvas::SetClip(Vector2 min, Vector2 max) {
  clipped = true;
  clipMin = min;
  clipMax = max;
}

// Ignores the clip. Surplus coverage values are skipped, and pixels without a value stay as they
// are.
void Canvas::FillMask(std::span<const float> coverage, Color color) {
  const std::size_t count = std::min(coverage.size(), pixels.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (coverage[i] > 0.0f) Blend(i, color, std::min(coverage[i], 1.0f));
  }
}

void Canvas::MaskDisc(float softness) {
  const Vector2 centre{width * 0.5f, height * 0.5f};
  const float radius = std::min(width, height) * 0.5f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float d = Vector2::Distance({x + 0.5f, y + 0.5f}, centre) / radius;
      // With softness 0.2, a pixel at 0.9 of the radius keeps 0.1 / 0.2 = half. Zero softness
      // takes the hard cut, avoiding a division by zero.
      const float keep = softness > 0.0f ? std::clamp((1.0f - d) / softness, 0.0f, 1.0f) : (d <= 1.0f ? 1.0f : 0.0f);
      Color& p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
      p = {p.r * keep, p.g * keep, p.b * keep, p.a * keep};
    }
  }
}

std::shared_ptr<Engine::Texture> Canvas::ToTexture(std::string name, Engine::WrapMode wrap) const {
  auto texture = std::make_shared<Engine::Texture>(std::move(name), width, height);
  texture->Wrap = wrap;
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  std::uint8_t* out = texture->Pixels();
  for (const Color& p : pixels) {
    // Fully transparent pixels get factor 0 and are written as black instead of dividing by zero.
    const float unpremultiply = p.a >= 1.0f ? 1.0f : (p.a > 0.0f ? 1.0f / p.a : 0.0f);
    *out++ = byte(p.r * unpremultiply);
    *out++ = byte(p.g * unpremultiply);
    *out++ = byte(p.b * unpremultiply);
    *out++ = byte(p.a);
  }
  texture->MarkChanged();
  return texture;
}

// Source-over in premultiplied form: alpha 0.5 at coverage 0.5 adds a quarter of the colour and
// keeps three quarters of the old pixel.
void Canvas::Blend(std::size_t index, Color color, float coverage) {
  const float a = color.a * coverage;
  Color& p = pixels[index];
  const float keep = 1.0f - a;
  p = {color.r * a + p.r * keep, color.g * a + p.g * keep, color.b * a + p.b * keep, a + p.a * keep};
}

}  // namespace Art
