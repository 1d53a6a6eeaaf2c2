/*
 * Turns a table of signed-distance formulas into numbered ornament sprites. Each formula takes a
 * point in design units and returns a distance that is negative inside the figure. Generate walks
 * the table in order, and Draw samples each silhouette into per-pixel coverage, paints it as the
 * rim, paints a shrunken copy in white on top, then adds detail lines and shading. Formulas work
 * in design units while Canvas works in pixels, so Draw and Coverage convert points on the way in
 * and distances on the way out.
 */
#include "Art/OrnamentArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

#include "Art/Canvas.h"
#include "engine/render/Sprite.h"

namespace Art {
namespace {

using Engine::Color;
using Engine::Vector2;
using Shape = std::function<float(Vector2)>;

// Ornaments are designed in units where the figure spans about -1..1 (y down); one unit is this many
// pixels, which leaves room for the rim's anti-aliasing inside the texture.
constexpr float Unit = 28.0f;
// Measured in texture pixels, not design units, because Eroded works on the finished coverage.
constexpr float RimPixels = 2.2f;
constexpr Color Rim{0.72f, 0.72f, 0.74f, 1.0f};
constexpr Color Detail{0.8f, 0.8f, 0.82f, 1.0f};

float Union(float a, float b) { return std::min(a, b); }

// Turns the sampling point, not the figure: by 90 degrees (1, 0) becomes (0, -1). A formula
// evaluated at the turned point therefore shows its figure turned the opposite way, clockwise on
// screen for positive degrees since y points down.
Vector2 Rotate(Vector2 p, float degrees) {
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  return {p.x * std::cos(r) + p.y * std::sin(r), -p.x * std::sin(r) + p.y * std::cos(r)};
}

std::vector<Vector2> Star(int points, float inner, Vector2 centre) {
  std::vector<Vector2> outline = StarOutline(points, inner);
  for (Vector2& corner : outline) corner += centre;
  return outline;
}

// The closure owns the points, so a Design stays valid after the temporary list that described it
// is gone.
Shape PolygonShape(std::vector<Vector2> points) {
  return [points = std::move(points)](Vector2 p) { return Distance::Polygon(p, points); };
}

// Lines drawn inside a shape, for facets, veins and bands.
Shape Lines(std::vector<std::pair<Vector2, Vector2>> lines, float halfWidth) {
  return [lines = std::move(lines), halfWidth](Vector2 p) {
    // Starts far outside everything, so an empty list draws nothing and the first segment replaces
    // the value.
    float d = 1e9f;
    for (const auto& [a, b] : lines) d = Union(d, Distance::Segment(p, a, b, halfWidth));
    return d;
  };
}

// One ornament: its name, its outline and the lines drawn inside it (none when empty).
struct Design {
  const char* Name;
  Shape Silhouette;
  Shape Details;
};

// Position in this list decides an ornament's number and sprite name, so inserting or reordering
// entries renumbers those after them. The header's Count is a separate constant and has to be kept
// equal to the number of entries.
std::vector<Design> Designs() {
  const float s3 = std::sqrt(3.0f);
  return {
      {"Star", PolygonShape(Star(5, 0.45f, {0, 0.08f})), {}},
      {"Heart",
       [](Vector2 p) {
         const float lobes = Union(Distance::Circle(p, {-0.42f, -0.28f}, 0.5f), Distance::Circle(p, {0.42f, -0.28f}, 0.5f));
         // The triangle overlaps both lobes, so the union leaves no gap between them and the
         // point.
         const std::array<Vector2, 3> tip = {Vector2{-0.88f, -0.08f}, Vector2{0.88f, -0.08f}, Vector2{0, 0.9f}};
         return Union(lobes, Distance::Polygon(p, tip));
       },
       {}},
      {"Crown",
       [](Vector2 p) {
         const std::array<Vector2, 7> body = {Vector2{-0.8f, 0.6f}, Vector2{-0.85f, -0.42f}, Vector2{-0.4f, 0.02f}, Vector2{0, -0.58f},
                                              Vector2{0.4f, 0.02f},  Vector2{0.85f, -0.42f}, Vector2{0.8f, 0.6f}};
         float d = Distance::Polygon(p, body);
         // Each ball sits 0.1 above a spike of the body, for example -0.52 over the spike at
         // -0.42. With a radius of 0.14 it still overlaps the spike.
         for (const Vector2 tip : {Vector2{-0.85f, -0.52f}, Vector2{0, -0.68f}, Vector2{0.85f, -0.52f}}) d = Union(d, Distance::Circle(p, tip, 0.14f));
         return d;
       },
       Lines({{{-0.7f, 0.32f}, {0.7f, 0.32f}}}, 0.05f)},
      {"Ball", [](Vector2 p) { return Union(Distance::Circle(p, {0, 0.08f}, 0.84f), Distance::Box(p, {-0.2f, -0.98f}, {0.2f, -0.6f})); },
       Lines({{{-0.2f, -0.72f}, {0.2f, -0.72f}}}, 0.04f)},
      {"Diamond", PolygonShape({{0, -0.95f}, {0.68f, 0}, {0, 0.95f}, {-0.68f, 0}}), Lines({{{-0.55f, 0}, {0.55f, 0}}}, 0.04f)},
      {"Flower",
       [](Vector2 p) {
         float d = Distance::Circle(p, {0, 0}, 0.34f);
         for (int k = 0; k < 5; ++k) {
           // Starting at -90 degrees puts the first petal straight up, as y points down; five
           // steps of 72 degrees close the circle. A petal spans 0.18 to 0.94 from the middle, so
           // it overlaps the centre disc of radius 0.34.
           const float a = (-90.0f + 72.0f * static_cast<float>(k)) * std::numbers::pi_v<float> / 180.0f;
           d = Union(d, Distance::Circle(p, {std::cos(a) * 0.56f, std::sin(a) * 0.56f}, 0.38f));
         }
         return d;
       },
       [](Vector2 p) { return std::abs(Distance::Circle(p, {0, 0}, 0.28f)) - 0.05f; }},
      {"Moon", [](Vector2 p) { return std::max(Distance::Circle(p, {0, 0}, 0.88f), -Distance::Circle(p, {0.42f, -0.28f}, 0.7f)); }, {}},
      {"Lightning", PolygonShape({{0.2f, -0.95f}, {-0.55f, 0.12f}, {-0.05f, 0.12f}, {-0.28f, 0.95f}, {0.58f, -0.2f}, {0.08f, -0.2f}, {0.42f, -0.95f}}), {}},
      {"Ring", [](Vector2 p) { return std::abs(Distance::Circle(p, {0, 0}, 0.66f)) - 0.24f; }, {}},
      {"Cross",
       [](Vector2 p) {
         // Subtracting 0.08 from the distance grows the outline by that much and rounds its outer
         // corners, so the arms reach 0.82 + 0.08 = 0.9.
         return Union(Distance::Box(p, {-0.22f, -0.82f}, {0.22f, 0.82f}), Distance::Box(p, {-0.82f, -0.22f}, {0.82f, 0.22f})) - 0.08f;
       },
       {}},
      {"Clover",
       [](Vector2 p) {
         float d = Distance::Segment(p, {0, 0.1f}, {0.3f, 0.95f}, 0.08f);
         for (const float degrees : {-90.0f, 30.0f, 150.0f}) {
           const float a = degrees * std::numbers::pi_v<float> / 180.0f;
           // The -0.12 lifts all three leaves to make room for the stem: the top one is centred at
           // (0, -0.48), the lower two at about (0.31, 0.06) and (-0.31, 0.06).
           d = Union(d, Distance::Circle(p, {std::cos(a) * 0.36f, std::sin(a) * 0.36f - 0.12f}, 0.4f));
         }
         return d;
       },
       {}},
      {"Drop",
       [](Vector2 p) {
         // The lower corners are the points where lines from the apex touch the circle, so the
         // sides run into it without a kink. The apex is 1.25 above the circle's centre and the
         // radius is 0.6, which gives a cosine of 0.48 and the point (0.6 * 0.877, 0.3 - 0.6 *
         // 0.48) = (0.526, 0.012). Changing the circle or the apex means working these out again.
         const std::array<Vector2, 3> tip = {Vector2{0, -0.95f}, Vector2{0.526f, 0.012f}, Vector2{-0.526f, 0.012f}};
         return Union(Distance::Circle(p, {0, 0.3f}, 0.6f), Distance::Polygon(p, tip));
       },
       {}},
      {"Bell",
       [](Vector2 p) {
         const std::array<Vector2, 6> skirt = {Vector2{-0.4f, -0.35f}, Vector2{0.4f, -0.35f}, Vector2{0.58f, 0.42f},
                                               Vector2{0.82f, 0.6f},   Vector2{-0.82f, 0.6f}, Vector2{-0.58f, 0.42f}};
         // The dome's centre lies on the skirt's top edge and its radius equals half that edge, so
         // the two outlines meet at the corners.
         float d = Union(Distance::Circle(p, {0, -0.35f}, 0.4f), Distance::Polygon(p, skirt));
         d = Union(d, Distance::Circle(p, {0, 0.74f}, 0.17f));
         return Union(d, Distance::Circle(p, {0, -0.8f}, 0.12f));
       },
       Lines({{{-0.62f, 0.45f}, {0.62f, 0.45f}}}, 0.04f)},
      {"Gem", PolygonShape({{-0.92f, -0.25f}, {-0.5f, -0.72f}, {0.5f, -0.72f}, {0.92f, -0.25f}, {0, 0.92f}}),
       Lines({{{-0.8f, -0.25f}, {0.8f, -0.25f}},
              {{-0.28f, -0.25f}, {0, 0.8f}},
              {{0.28f, -0.25f}, {0, 0.8f}},
              {{-0.45f, -0.66f}, {-0.28f, -0.25f}},
              {{0.45f, -0.66f}, {0.28f, -0.25f}}},
             0.035f)},
      {"Spark", PolygonShape(Star(4, 0.24f, {0, 0})), {}},
      {"Shield",
       [](Vector2 p) {
         const std::array<Vector2, 8> outline = {Vector2{0, -0.9f}, Vector2{0.76f, -0.68f}, Vector2{0.74f, 0.05f}, Vector2{0.48f, 0.55f},
                                                 Vector2{0, 0.92f}, Vector2{-0.48f, 0.55f},  Vector2{-0.74f, 0.05f}, Vector2{-0.76f, -0.68f}};
         return Distance::Polygon(p, outline);
       },
       Lines({{{0, -0.7f}, {0, 0.7f}}, {{-0.55f, -0.2f}, {0.55f, -0.2f}}}, 0.045f)},
      {"Leaf",
       [](Vector2 p) {
         const Vector2 q = Rotate(p, 45.0f);
         // The larger of two distances keeps only the overlap of the circles, a lens with its tips
         // at about 0.87 along q's x axis. The 45 degree turn points it from top left to bottom
         // right, where the stem, given in unturned coordinates, continues it.
         const float blade = std::max(Distance::Circle(q, {0, 0.5f}, 1.0f), Distance::Circle(q, {0, -0.5f}, 1.0f));
         return Union(blade, Distance::Segment(p, {0.45f, 0.45f}, {0.78f, 0.78f}, 0.07f));
       },
       Lines({{{-0.5f, -0.5f}, {0.45f, 0.45f}}}, 0.04f)},
      {"Note",
       [s3](Vector2 p) {
         // The centre is subtracted before turning so that the head tilts about itself; turning
         // first would swing it around the origin.
         const Vector2 head = Rotate(p - Vector2{-0.22f, 0.58f}, -22.0f);
         float d = Distance::Ellipse(head, {0, 0}, {0.38f, 0.27f});
         d = Union(d, Distance::Box(p, {0.04f, -0.88f}, {0.16f, 0.56f}));
         // Dividing by the square root of three makes the flag's upper edge fall at 30 degrees:
         // 0.5 across and about 0.29 down.
         const std::array<Vector2, 4> flag = {Vector2{0.1f, -0.88f}, Vector2{0.1f + 0.5f, -0.88f + 0.5f / s3}, Vector2{0.62f, -0.12f},
                                              Vector2{0.1f, -0.5f}};
         return Union(d, Distance::Polygon(p, flag));
       },
       {}},
  };
}

// How much of each pixel the shape covers.
std::vector<float> Coverage(const Shape& shape) {
  constexpr int size = OrnamentArt::Size;
  std::vector<float> coverage(static_cast<std::size_t>(size * size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Samples at pixel centres, with the middle of the texture as the origin. The first column
      // lands at (0.5 - 32) / 28 = -1.125, just beyond the design range.
      const Vector2 p = (Vector2{x + 0.5f, y + 0.5f} - Vector2{size * 0.5f, size * 0.5f}) / Unit;
      // The distance is scaled back to pixels so that the edge blends over one pixel: on the
      // outline the coverage is 0.5, a quarter pixel outside it is 0.25, and half a pixel inside
      // it is 1.
      coverage[static_cast<std::size_t>(y * size + x)] = std::clamp(0.5f - shape(p) * Unit, 0.0f, 1.0f);
    }
  }
  return coverage;
}

// The coverage of the shape shrunk by `radius` pixels. Shapes are unions of simpler ones, whose
// combined distance is only a bound inside the shape, so the inset is taken from the pixels rather
// than from the distance; otherwise the rim would also trace where the parts overlap.
std::vector<float> Eroded(const std::vector<float>& coverage, float radius) {
  constexpr int size = OrnamentArt::Size;
  const int reach = static_cast<int>(std::ceil(radius));
  std::vector<float> eroded(coverage.size());
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float least = coverage[static_cast<std::size_t>(y * size + x)];
      // Zero is the lowest possible coverage, so the search stops early on empty pixels.
      for (int dy = -reach; dy <= reach && least > 0.0f; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
          // Limits the square search to a disc so the rim is equally thick in all directions as
          // far as whole pixels allow. For a radius of 2.2 the limit is 4.84: an offset of (2, 0)
          // counts with 4, while (2, 1) is skipped with 5.
          if (static_cast<float>(dx * dx + dy * dy) > radius * radius) continue;
          const int sx = x + dx;
          const int sy = y + dy;
          const bool inside = sx >= 0 && sy >= 0 && sx < size && sy < size;
          // Beyond the texture counts as empty, so a shape touching the border would get a rim
          // there too.
          least = std::min(least, inside ? coverage[static_cast<std::size_t>(sy * size + sx)] : 0.0f);
        }
      }
      eroded[static_cast<std::size_t>(y * size + x)] = least;
    }
  }
  return eroded;
}

std::shared_ptr<Engine::Sprite> Draw(const Design& design, int number) {
  Canvas canvas(OrnamentArt::Size, OrnamentArt::Size);
  const std::vector<float> silhouette = Coverage(design.Silhouette);
  canvas.FillMask(silhouette, Rim);
  // Has to follow the rim colour, which fills the whole silhouette; the white covers all but a
  // band along the edge.
  canvas.FillMask(Eroded(silhouette, RimPixels), Color::White());
  const Vector2 centre{OrnamentArt::Size * 0.5f, OrnamentArt::Size * 0.5f};
  // An empty Details must be skipped, since calling an empty std::function throws. Multiplying by
  // Unit turns the distance back into pixels, as FillShape is given pixel positions here.
  if (design.Details) canvas.FillShape([&](Vector2 p) { return design.Details((p - centre) / Unit) * Unit; }, Detail);
  canvas.Shade([&centre](Vector2 p) {
    const Vector2 q = (p - centre) / Unit;
    // The factor falls along the diagonal from 1.0 where q.x + q.y is -1 or less, through 0.92 at
    // the centre, to 0.84 where the sum is 1 or more.
    return 1.0f - 0.16f * std::clamp(0.5f * (q.x + q.y) + 0.5f, 0.0f, 1.0f);
  });
  return Engine::Sprite::FromTexture(canvas.ToTexture(OrnamentArt::SpriteName(number)), OrnamentArt::PixelsPerUnit);
}

}  // namespace

std::string OrnamentArt::SpriteName(int number) {
  char name[24];
  // Pads to two digits, so 7 gives T_Ornament_07. The buffer has room for the longest 32-bit
  // number: 11 characters of prefix, 11 of number and the terminator.
  std::snprintf(name, sizeof name, "T_Ornament_%02d", number);
  return name;
}

std::vector<OrnamentArt::Ornament> OrnamentArt::Generate() {
  std::vector<Ornament> ornaments;
  int number = 1;
  for (const Design& design : Designs()) {
    ornaments.push_back({design.Name, Draw(design, number)});
    ++number;
  }
  return ornaments;
}

}  // namespace Art
