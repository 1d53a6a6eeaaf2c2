/*
 * Draws simplified national flags from a table of layered, coloured shapes. Small helpers build
 * Elements in flag fractions, Design flattens them into one ordered list per country, and Generate
 * paints each list onto a fresh Canvas and wraps the result as a sprite. Order matters throughout,
 * because later parts cover earlier ones, and bands, crosses and cantons rely on that. Positions
 * scale with width and height separately while sizes scale with height alone, so a horizontal
 * offset measured in heights has to be divided by Aspect before it is added to an x position.
 */
#include "Art/FlagArt.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <numbers>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "Art/Canvas.h"
#include "engine/render/Sprite.h"

namespace Art {
namespace {

using Engine::Color;
using Engine::Vector2;

// Flags are described in flag fractions: x and y run 0..1 across the width and down the height.
// Sizes (radii, thicknesses, figure sizes) are fractions of the height, so round things stay round.
constexpr float Aspect = static_cast<float>(FlagArt::Width) / FlagArt::Height;

// The palette of the flag skins' bands, so that a flag and the body striped after it match.
constexpr Color White = HexColor(0xF0F0F0);
constexpr Color Red = HexColor(0xD80027);
constexpr Color Blue = HexColor(0x0052B4);
constexpr Color Green = HexColor(0x6DA544);
constexpr Color Yellow = HexColor(0xFFDA44);
constexpr Color Sky = HexColor(0x338AF3);
constexpr Color Black = HexColor(0x2A2A2A);
constexpr Color Orange = HexColor(0xFF9811);
constexpr Color Maroon = HexColor(0xA2001D);
constexpr Color Forest = HexColor(0x496E2D);
constexpr Color Wine = HexColor(0x751A46);

// A polygon whose corners are flag fractions (triangles, trapezoids, serrated edges).
struct Polygon {
  // Corners in order around the outline; the last one joins back to the first without being
  // repeated.
  std::vector<Vector2> Points;
};

// An outline in its own units (y down), scaled by `Size` heights, turned by `Rotation` degrees
// (clockwise on screen) and centred at `Centre`: stars, leaves, emblems, bars.
struct Figure {
  std::vector<Vector2> Outline;
  Vector2 Centre;
  // Outline units are multiplied by this, so for an outline reaching 1 from its origin it is the
  // radius as a fraction of the flag's height.
  float Size = 0.0f;
  float Rotation = 0.0f;
};

// A disc; with a cut radius, a disc with another one (offset by `CutOffset` heights) taken out.
struct Disc {
  Vector2 Centre;
  float Radius = 0.0f;
  // Measured in heights on both axes, unlike Centre, whose x is a fraction of the width.
  Vector2 CutOffset;
  // Zero means a plain disc; Draw picks the cut-out version only for a positive value.
  float CutRadius = 0.0f;
};

// A thick line with round ends.
struct Line {
  // The round ends are centred on From and To, so a stroke reaches half its thickness beyond each
  // of them.
  Vector2 From;
  Vector2 To;
  float Thickness = 0.0f;
};

// An upright rectangle in flag fractions: stripes, fields, cantons.
struct Box {
  // Min must be the upper left corner and Max the lower right: the box distance takes its half
  // size from Max - Min.
  Vector2 Min;
  Vector2 Max;
};

// One part of a flag: a shape and its colour.
struct Element {
  // The helpers fill this struct by position as colour, shape, clip, so the order of the members
  // must stay as it is.
  Color Paint;
  // Within and Draw both test for the first four types and treat whatever remains as a Line. A new
  // shape type needs its own branch in both, placed before that final else.
  std::variant<Box, Polygon, Figure, Disc, Line> Shape;
  // Parts drawn inside a canton stay inside it.
  std::optional<Box> Clip;
};

// One or more elements, so that a flag reads as a list of parts.
struct Layer {
  // Both constructors are implicit on purpose of use: a design's brace list can then mix helpers
  // returning one Element with helpers returning a whole vector.
  Layer(Element element) : Elements{std::move(element)} {}  // NOLINT: a single part is a layer
  Layer(std::vector<Element> elements) : Elements(std::move(elements)) {}  // NOLINT
  std::vector<Element> Elements;
};

// A flag: the country name and its parts, drawn in order over each other.
struct FlagDesign {
  // Only the pointer is kept, so the text must outlive the design; the table passes string
  // literals.
  const char* Name;
  std::vector<Element> Elements;
};

// Appends the layers' elements in list order, which becomes the painting order. They are copied,
// because the elements of an initializer_list are const and cannot be moved from.
FlagDesign Design(const char* name, std::initializer_list<Layer> layers) {
  FlagDesign design{name, {}};
  for (const Layer& layer : layers) design.Elements.insert(design.Elements.end(), layer.Elements.begin(), layer.Elements.end());
  return design;
}

// ---- outlines in their own units ----

// The right half of a figure symmetric about x = 0, from top to bottom; the left half is mirrored.
std::vector<Vector2> Mirrored(std::initializer_list<Vector2> rightHalf) {
  // Walks the right half back from bottom to top with x negated, so the outline stays one
  // continuous loop. Points on the axis are skipped to avoid doubling them: the five points of
  // Shield, two of them on the axis, become eight corners.
  std::vector<Vector2> outline(rightHalf);
  for (auto it = std::rbegin(rightHalf); it != std::rend(rightHalf); ++it) {
    if (it->x != 0.0f) outline.push_back({-it->x, it->y});
  }
  return outline;
}

// Arms reach 1 from the centre and are 2t wide, so t has to lie between 0 and 1 for the shape to
// be a plus.
std::vector<Vector2> PlusOutline(float t) {
  return {{t, -1}, {t, -t}, {1, -t}, {1, t}, {t, t}, {t, 1}, {-t, 1}, {-t, t}, {-1, t}, {-1, -t}, {-t, -t}, {-t, -1}};
}

// Takes half sizes, so the bar is centred on the origin and turns around its own middle.
std::vector<Vector2> BarOutline(float halfLength, float halfThickness) {
  return {{-halfLength, -halfThickness}, {halfLength, -halfThickness}, {halfLength, halfThickness}, {-halfLength, halfThickness}};
}

// Produces 21 points, both ends included. With y down, growing angles run clockwise on screen, so
// 180 to 360 passes over the top and yields the upper half. The polygon's closing edge joins the
// two ends directly. A full 0 to 360 turn repeats its first point, which the polygon distance
// tolerates because it floors the edge length.
std::vector<Vector2> ArcOutline(float fromDegrees, float toDegrees, Vector2 centre, Vector2 radii) {
  std::vector<Vector2> outline;
  constexpr int steps = 20;
  for (int k = 0; k <= steps; ++k) {
    const float angle = (fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(k) / steps) * std::numbers::pi_v<float> / 180.0f;
    outline.push_back({centre.x + std::cos(angle) * radii.x, centre.y + std::sin(angle) * radii.y});
  }
  return outline;
}

// This outline and the ones below are built during static initialisation. Code in another source
// file must not call Generate from its own static initialisers, as these vectors might still be
// empty then.
const std::vector<Vector2> MapleLeaf = Mirrored({{0, -1},
                                                 {0.14f, -0.7f},
                                                 {0.33f, -0.78f},
                                                 {0.27f, -0.3f},
                                                 {0.55f, -0.58f},
                                                 {0.62f, -0.44f},
                                                 {0.92f, -0.5f},
                                                 {0.8f, -0.18f},
                                                 {0.95f, -0.1f},
                                                 {0.48f, 0.28f},
                                                 {0.55f, 0.45f},
                                                 {0.06f, 0.38f},
                                                 {0.06f, 0.8f},
                                                 {0, 0.8f}});
// Starts and ends on the axis, as the other mirrored outlines do, so the two halves meet in single
// points at the top and bottom.
const std::vector<Vector2> Eagle = Mirrored(
    {{0, -0.6f}, {0.1f, -0.5f}, {0.12f, -0.3f}, {0.5f, -0.55f}, {0.45f, -0.15f}, {0.3f, 0.05f}, {0.15f, 0.1f}, {0.25f, 0.5f}, {0, 0.35f}});
const std::vector<Vector2> Shield = Mirrored({{0, -0.5f}, {0.42f, -0.5f}, {0.42f, 0.1f}, {0.3f, 0.35f}, {0, 0.5f}});
const std::vector<Vector2> Cedar = Mirrored(
    {{0, -0.6f}, {0.25f, -0.3f}, {0.12f, -0.3f}, {0.4f, 0.0f}, {0.2f, 0.0f}, {0.55f, 0.3f}, {0.08f, 0.3f}, {0.08f, 0.55f}, {0, 0.55f}});
const std::vector<Vector2> Temple = Mirrored(
    {{0, -0.6f}, {0.1f, -0.3f}, {0.2f, -0.3f}, {0.3f, -0.45f}, {0.4f, -0.3f}, {0.55f, -0.3f}, {0.55f, 0.3f}, {0, 0.3f}});
// Symmetric top to bottom as well, so it is written out in full instead of going through Mirrored.
const std::vector<Vector2> Diamond = {{0, -1}, {0.6f, 0}, {0, 1}, {-0.6f, 0}};
const std::vector<Vector2> Triangle = {{0, -1}, {0.7f, 0.6f}, {-0.7f, 0.6f}};

// ---- parts in flag fractions ----

Element Rect(float x0, float y0, float x1, float y1, Color c) { return {c, Box{{x0, y0}, {x1, y1}}, {}}; }
// Covers the border pixels completely: their centres lie half a pixel inside the edge, which
// already gives a coverage of 1.
Element Field(Color c) { return Rect(0, 0, 1, 1, c); }
Element Poly(std::vector<Vector2> points, Color c) { return {c, Polygon{std::move(points)}, {}}; }
// The outline is copied into the element, so a shared constant such as Shield can appear in many
// flags at different sizes.
Element Shape(const std::vector<Vector2>& outline, float x, float y, float size, Color c, float rotation = 0.0f) {
  return {c, Figure{outline, {x, y}, size, rotation}, {}};
}
Element Star(float x, float y, float radius, Color c, int points = 5, float rotation = 0.0f, float inner = 0.0f) {
  if (inner <= 0.0f) inner = points == 5 ? 0.382f : (points == 6 ? 0.577f : 0.5f);
  return Shape(StarOutline(points, inner), x, y, radius, c, rotation);
}
Element Dot(float x, float y, float radius, Color c) { return {c, Disc{{x, y}, radius, {}, 0.0f}, {}}; }
// The cut offset is in heights and moves the hole away from the disc's centre. For Turkey the disc
// reaches 0.25 to the right and the hole 0.0625 + 0.2 = 0.2625, so the shape opens on that side,
// while 0.25 - 0.1375 = 0.1125 remains on the left.
Element Crescent(float x, float y, float radius, float cutDx, float cutDy, float cutRadius, Color c) {
  return {c, Disc{{x, y}, radius, {cutDx, cutDy}, cutRadius}, {}};
}
// The width is centred on the radius: 0.13 with width 0.03 runs from 0.115 to 0.145. The width
// must stay below twice the radius, because a hole radius of zero or less makes Draw fill a solid
// disc.
Element Ring(float x, float y, float radius, float width, Color c) { return Crescent(x, y, radius + width * 0.5f, 0, 0, radius - width * 0.5f, c); }
Element Stroke(float x0, float y0, float x1, float y1, float thickness, Color c) { return {c, Line{{x0, y0}, {x1, y1}, thickness}, {}}; }

// Lays bands from the top or from the left in proportion to their weights. Weights {1, 2, 1} total
// 4, so the bands start at 0, 0.25 and 0.75.
std::vector<Element> Bands(bool horizontal, std::initializer_list<Color> colors, std::initializer_list<float> weights = {}) {
  std::vector<float> w(weights);
  // Missing weights, or a list whose length differs from the colours, fall back to equal bands;
  // this also keeps w[i++] within range.
  if (w.size() != colors.size()) w.assign(colors.size(), 1.0f);
  float total = 0.0f;
  for (float v : w) total += v;
  std::vector<Element> bands;
  float at = 0.0f;
  std::size_t i = 0;
  for (Color c : colors) {
    // Each band runs to the far edge and the next is laid over it: no seam at fractional edges.
    bands.push_back(horizontal ? Rect(0, at, 1, 1, c) : Rect(at, 0, 1, 1, c));
    at += w[i++] / total;
  }
  return bands;
}
std::vector<Element> HBands(std::initializer_list<Color> colors, std::initializer_list<float> weights = {}) { return Bands(true, colors, weights); }
std::vector<Element> VBands(std::initializer_list<Color> colors, std::initializer_list<float> weights = {}) { return Bands(false, colors, weights); }

// Uses the same overlap as Bands, each stripe running down to the bottom edge. An odd count ends
// in the first colour, so the 13 stripes of the USA start and end red, while Malaysia's 14 end
// white.
std::vector<Element> Alternating(int count, Color first, Color second) {
  std::vector<Element> stripes;
  for (int k = 0; k < count; ++k) {
    stripes.push_back(Rect(0, static_cast<float>(k) / count, 1, 1, k % 2 == 0 ? first : second));
  }
  return stripes;
}

// A cross with its upright at `x` (fraction of the width), `thickness` heights wide.
std::vector<Element> NordicCross(Color c, float thickness, float x) {
  // Half the thickness is in heights. The horizontal bar can use it directly, but the upright
  // needs it divided by Aspect to become a fraction of the width; otherwise the two bars would
  // differ in thickness.
  const float half = thickness * 0.5f;
  return {Rect(x - half / Aspect, 0, x + half / Aspect, 1, c), Rect(0, 0.5f - half, 1, 0.5f + half, c)};
}

// Maps parts drawn over a whole flag into the rectangle (x0, y0)-(x1, y1) and keeps them inside it.
// The rectangle has the flag's own proportions, so sizes scale with its height alone.
std::vector<Element> Within(float x0, float y0, float x1, float y1, std::vector<Element> parts) {
  // Positions stretch with the rectangle's width and height separately, sizes with its height
  // only. In Australia's canton the scale is 0.5: the centre (0.5, 0.5) moves to (0.25, 0.25) and
  // a stroke of 0.2 becomes 0.1.
  const float scale = y1 - y0;
  auto map = [=](Vector2 p) { return Vector2{x0 + p.x * (x1 - x0), y0 + p.y * (y1 - y0)}; };
  // `parts` is taken by value, so the shapes are changed in place without touching the caller's
  // list.
  for (Element& part : parts) {
    std::visit(
        [&](auto& shape) {
          using T = std::decay_t<decltype(shape)>;
          if constexpr (std::is_same_v<T, Box>) {
            shape = {map(shape.Min), map(shape.Max)};
          } else if constexpr (std::is_same_v<T, Polygon>) {
            for (Vector2& p : shape.Points) p = map(p);
          } else if constexpr (std::is_same_v<T, Figure>) {
            shape.Centre = map(shape.Centre);
            shape.Size *= scale;
          } else if constexpr (std::is_same_v<T, Disc>) {
            shape.Centre = map(shape.Centre);
            shape.Radius *= scale;
            // An offset, not a position: it is only scaled, since mapping it would add the
            // rectangle's origin as well.
            shape.CutOffset *= scale;
            shape.CutRadius *= scale;
          } else {
            shape.From = map(shape.From);
            shape.To = map(shape.To);
            shape.Thickness *= scale;
          }
        },
        part.Shape);
    // Replaces any clip a part already had, so with nested calls only the outermost rectangle
    // would apply.
    part.Clip = Box{{x0, y0}, {x1, y1}};
  }
  return parts;
}

// Painted from the back: white diagonals, thinner red diagonals on them, then the white upright
// cross, which hides where the diagonals meet, and the red cross on top. The white cross is a
// third of the height wide and the red one a fifth, with Aspect correcting the upright bars. The
// round ends of the diagonals stick out past the corners and are cut by the canvas or by the clip
// from Within.
std::vector<Element> UnionJack() {
  return {Field(Blue),
          Stroke(0, 0, 1, 1, 0.2f, White),
          Stroke(0, 1, 1, 0, 0.2f, White),
          Stroke(0, 0, 1, 1, 0.067f, Red),
          Stroke(0, 1, 1, 0, 0.067f, Red),
          Rect(0.5f - 1.0f / 6.0f / Aspect, 0, 0.5f + 1.0f / 6.0f / Aspect, 1, White),
          Rect(0, 1.0f / 3.0f, 1, 2.0f / 3.0f, White),
          Rect(0.5f - 0.1f / Aspect, 0, 0.5f + 0.1f / Aspect, 1, Red),
          Rect(0, 0.4f, 1, 0.6f, Red)};
}

// Rows of small stars shown as dots, alternately `columns` and `columns` - 1 to a row.
std::vector<Element> StarRows(int rows, int columns, float radius, Color c) {
  std::vector<Element> dots;
  for (int r = 0; r < rows; ++r) {
    const bool full = r % 2 == 0;
    // Five rows with six columns give 6 + 5 + 6 + 5 + 6 = 28 dots.
    for (int k = 0; k < (full ? columns : columns - 1); ++k) {
      // Short rows are shifted by half a column so their dots fall between those of the full rows.
      // With six columns a full row starts at 1/12 and a short one at 2/12.
      const float x = (static_cast<float>(k) + (full ? 0.5f : 1.0f)) / static_cast<float>(columns);
      dots.push_back(Dot(x, (static_cast<float>(r) + 0.5f) / static_cast<float>(rows), radius, c));
    }
  }
  return dots;
}

// A line of script, suggested by a baseline and a few upright strokes, centred at height `y`.
std::vector<Element> Script(float y, Color c) {
  // The x positions are fixed between 0.34 and 0.66, so only the height can be chosen. The
  // baseline lies 0.1 below `y` and the tallest stroke starts 0.1 above it, which keeps the group
  // centred on `y`.
  return {Stroke(0.34f, y + 0.1f, 0.66f, y + 0.1f, 0.045f, c), Stroke(0.4f, y + 0.1f, 0.4f, y - 0.06f, 0.04f, c),
          Stroke(0.48f, y + 0.1f, 0.48f, y - 0.1f, 0.04f, c), Stroke(0.56f, y + 0.1f, 0.56f, y - 0.04f, 0.04f, c),
          Stroke(0.62f, y + 0.04f, 0.64f, y - 0.02f, 0.04f, c)};
}

// A trigram of the Korean flag: three bars across `stack` (a unit direction on screen), solid or
// broken as `broken` says, centred at (x, y).
std::vector<Element> Trigram(float x, float y, Vector2 stack, std::initializer_list<bool> broken) {
  // These three lengths are fractions of the height. The bars are drawn with a figure size of 1,
  // so they go into BarOutline unscaled.
  constexpr float spacing = 0.065f;
  constexpr float halfLength = 0.125f;
  constexpr float halfThickness = 0.022f;
  // `stack` turned a quarter, the direction in which each bar runs. For a stack of (0.832, 0.555)
  // this is (-0.555, 0.832), a rotation of about 123.7 degrees.
  const Vector2 along{-stack.y, stack.x};
  const float rotation = std::atan2(along.y, along.x) * 180.0f / std::numbers::pi_v<float>;
  auto at = [&](float stackOffset, float alongOffset) {
    const Vector2 offset = stack * stackOffset + along * alongOffset;
    // The offset is in heights, so only its x part needs Aspect to become a flag fraction.
    return Vector2{x + offset.x / Aspect, y + offset.y};
  };
  std::vector<Element> bars;
  // Starting one spacing back centres exactly three bars, at -0.065, 0 and 0.065; another number
  // of bars would sit off centre.
  float offset = -spacing;
  for (bool isBroken : broken) {
    if (isBroken) {
      for (float side : {-1.0f, 1.0f}) {
        // Each half is 0.44 of the bar's half length, centred at 0.56 of it. It runs from 0.07 -
        // 0.055 = 0.015 to 0.125, so its outer end lines up with a solid bar and a gap of 0.03
        // stays in the middle.
        const Vector2 c = at(offset, side * halfLength * 0.56f);
        bars.push_back(Shape(BarOutline(halfLength * 0.44f, halfThickness), c.x, c.y, 1.0f, Black, rotation));
      }
    } else {
      const Vector2 c = at(offset, 0.0f);
      bars.push_back(Shape(BarOutline(halfLength, halfThickness), c.x, c.y, 1.0f, Black, rotation));
    }
    offset += spacing;
  }
  return bars;
}

// The yin-yang disc, red over blue along the diagonal, with its four trigrams in the corners.
std::vector<Element> SouthKorea() {
  // A unit vector pointing right and down at 33.7 degrees. It has to agree with the rotation given
  // to the red half below, since the two small discs must sit on that half's straight edge.
  const Vector2 axis{0.832f, 0.555f};
  const float radius = 0.25f;
  // The S-shaped boundary comes from four overlapping parts: a blue disc, a red upper half turned
  // onto the axis, then a small red and a small blue disc. The small ones have half the radius and
  // lie half a radius from the centre, so each touches both the centre and the rim and pushes its
  // colour across the straight edge.
  std::vector<Element> parts = {Field(White), Dot(0.5f, 0.5f, radius, Blue),
                                Shape(ArcOutline(180, 360, {0, 0}, {1, 1}), 0.5f, 0.5f, radius, Red, 33.7f),
                                Dot(0.5f - axis.x * radius * 0.5f / Aspect, 0.5f - axis.y * radius * 0.5f, radius * 0.5f, Red),
                                Dot(0.5f + axis.x * radius * 0.5f / Aspect, 0.5f + axis.y * radius * 0.5f, radius * 0.5f, Blue)};
  // The axis mirrored top to bottom, which leads to the other two corners.
  const Vector2 other{axis.x, -axis.y};
  const float reach = 0.4f;
  // Each trigram is stacked along the line from the flag's centre to its corner, so its bars lie
  // across that line, 0.4 heights out.
  for (const auto& trigram : {Trigram(0.5f - axis.x * reach / Aspect, 0.5f - axis.y * reach, axis, {false, false, false}),
                              Trigram(0.5f + axis.x * reach / Aspect, 0.5f + axis.y * reach, axis, {true, true, true}),
                              Trigram(0.5f + other.x * reach / Aspect, 0.5f + other.y * reach, other, {true, false, true}),
                              Trigram(0.5f - other.x * reach / Aspect, 0.5f - other.y * reach, other, {false, true, false})}) {
    parts.insert(parts.end(), trigram.begin(), trigram.end());
  }
  return parts;
}

// The petal is an ellipse reaching from the origin up to -1. Figures turn around their origin, so
// copies rotated by 72 degrees share the flag's centre, and the sideways shift of 0.14 makes them
// lean like a pinwheel.
std::vector<Element> Bauhinia() {
  std::vector<Element> petals;
  const std::vector<Vector2> petal = ArcOutline(0, 360, {0.14f, -0.5f}, {0.24f, 0.5f});
  for (int k = 0; k < 5; ++k) petals.push_back(Shape(petal, 0.5f, 0.5f, 0.36f, White, 72.0f * static_cast<float>(k)));
  return petals;
}

// Fills the left part of the flag with a zig-zag right edge, where x0 is the depth of the notches
// and x1 the tips. With nine teeth the first tip is at y = 1/18 and the next notch at 1/9. The
// last notch lands on y = 1, so the final point closes the shape along the bottom edge.
std::vector<Element> Serration(float x0, float x1, int teeth, Color c) {
  std::vector<Vector2> points = {{0, 0}, {x0, 0}};
  for (int k = 0; k < teeth; ++k) {
    points.push_back({x1, (static_cast<float>(k) + 0.5f) / static_cast<float>(teeth)});
    points.push_back({x0, (static_cast<float>(k) + 1.0f) / static_cast<float>(teeth)});
  }
  points.push_back({0, 1});
  return {Poly(std::move(points), c)};
}

// `count` small stars spread evenly on a circular arc from `fromDegrees` to `toDegrees` (0 = right,
// clockwise on screen).
std::vector<Element> ArcOfStars(int count, float x, float y, float radius, float starRadius, Color c, float fromDegrees, float toDegrees) {
  std::vector<Element> stars;
  for (int k = 0; k < count; ++k) {
    // Both ends get a star, hence count - 1, so `count` must be at least 2. Five stars from -90 to
    // 198 are 72 degrees apart, a full ring that starts at the top without doubling a star.
    const float degrees = fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(k) / static_cast<float>(count - 1);
    const float angle = degrees * std::numbers::pi_v<float> / 180.0f;
    // Dividing only the x part by Aspect keeps the arc circular on the finished image.
    stars.push_back(Star(x + std::cos(angle) * radius / Aspect, y + std::sin(angle) * radius, starRadius, c));
  }
  return stars;
}

// All copies share one x and differ in y, so they form a vertical column.
std::vector<Element> RowOf(const std::vector<Vector2>& outline, float x, std::initializer_list<float> ys, float size, Color c) {
  std::vector<Element> row;
  for (float y : ys) row.push_back(Shape(outline, x, y, size, c));
  return row;
}

// Without a fill colour each star is a single seven-pointed one. With one, it is a five-pointed
// star with a copy at 0.62 of its size on top, which leaves the outline colour showing as a
// border.
std::vector<Element> SouthernCross(float big, Color outline, std::optional<Color> fill) {
  std::vector<Element> stars;
  const std::initializer_list<Vector2> spots = {{0.75f, 0.2f}, {0.63f, 0.45f}, {0.87f, 0.38f}, {0.75f, 0.82f}};
  for (const Vector2 spot : spots) {
    // Singles out the lowest star, at y = 0.82, and enlarges it: 0.095 becomes about 0.109. Moving
    // that star above 0.8 would lose the enlargement.
    const float size = spot.y > 0.8f ? big * 1.15f : big;
    stars.push_back(Star(spot.x, spot.y, size, outline, fill ? 5 : 7));
    if (fill) stars.push_back(Star(spot.x, spot.y, size * 0.62f, *fill));
  }
  return stars;
}

// The table of flags, whose order is also the order of Generate's result. Every entry first covers
// the whole area with a field, bands or rectangles and then adds details on top. Several details
// exist only through overlap: the star of Israel is a blue star with a smaller white one over it,
// and the green arms of South Africa get their white borders from thicker strokes laid down before
// them. Coordinates may lie outside 0..1, as those strokes do, because the canvas draws only the
// pixels it has.
std::vector<FlagDesign> Designs() {
  // When adding an entry, give x and y as fractions of width and height but radii, thicknesses and
  // crescent offsets in heights. A rectangle has no such size, so a width meant to match a height
  // needs the division by Aspect that Georgia's cross uses.
  return {
      Design("Australia", {Field(Blue), Within(0, 0, 0.5f, 0.5f, UnionJack()), Star(0.25f, 0.75f, 0.15f, White, 7),
                           SouthernCross(0.075f, White, std::nullopt), Star(0.81f, 0.58f, 0.045f, White)}),
      Design("Brazil", {Field(Green), Poly({{0.07f, 0.5f}, {0.5f, 0.1f}, {0.93f, 0.5f}, {0.5f, 0.9f}}, Yellow), Dot(0.5f, 0.5f, 0.25f, Blue),
                        Stroke(0.36f, 0.45f, 0.64f, 0.55f, 0.04f, White)}),
      Design("Canada", {VBands({Red, White, Red}, {1, 2, 1}), Shape(MapleLeaf, 0.5f, 0.52f, 0.3f, Red)}),
      Design("Chile", {HBands({White, Red}), Rect(0, 0, 1.0f / 3.0f, 0.5f, Blue), Star(1.0f / 6.0f, 0.25f, 0.15f, White)}),
      Design("China", {Field(Red), Star(0.167f, 0.25f, 0.15f, Yellow), Star(0.333f, 0.1f, 0.05f, Yellow, 5, 20),
                       Star(0.4f, 0.2f, 0.05f, Yellow, 5, 45), Star(0.4f, 0.35f, 0.05f, Yellow), Star(0.333f, 0.45f, 0.05f, Yellow, 5, 20)}),
      Design("France", {VBands({Blue, White, Red})}),
      Design("Germany", {HBands({Black, Red, Yellow})}),
      Design("Greece", {Alternating(9, Sky, White), Rect(0, 0, 0.37f, 5.0f / 9.0f, Sky), Rect(0, 2.0f / 9.0f, 0.37f, 3.0f / 9.0f, White),
                        Rect(0.148f, 0, 0.222f, 5.0f / 9.0f, White)}),
      Design("India", {HBands({Orange, White, Green}), Ring(0.5f, 0.5f, 0.13f, 0.03f, Blue), Dot(0.5f, 0.5f, 0.035f, Blue)}),
      Design("Indonesia", {HBands({Maroon, White})}),
      Design("Japan", {Field(White), Dot(0.5f, 0.5f, 0.3f, Red)}),
      Design("Philippines", {HBands({Blue, Red}), Poly({{0, 0}, {0.55f, 0.5f}, {0, 1}}, White), Star(0.19f, 0.5f, 0.15f, Yellow, 8, 0, 0.55f),
                             Dot(0.19f, 0.5f, 0.08f, Yellow), Star(0.06f, 0.12f, 0.045f, Yellow), Star(0.06f, 0.88f, 0.045f, Yellow),
                             Star(0.45f, 0.5f, 0.045f, Yellow)}),
      Design("Romania", {VBands({Blue, Yellow, Red})}),
      Design("Russia", {HBands({White, Blue, Red})}),
      Design("Singapore", {HBands({Red, White}), Crescent(0.17f, 0.25f, 0.17f, 0.055f, 0, 0.15f, White),
                           ArcOfStars(5, 0.245f, 0.25f, 0.075f, 0.03f, White, -90, 198)}),
      Design("South Korea", {SouthKorea()}),
      Design("Spain", {HBands({Red, Yellow, Red}, {1, 2, 1}), Shape(Shield, 0.3f, 0.5f, 0.28f, Maroon)}),
      Design("Sweden", {Field(Blue), NordicCross(Yellow, 0.2f, 0.375f)}),
      Design("Turkey", {Field(Red), Crescent(0.35f, 0.5f, 0.25f, 0.0625f, 0, 0.2f, White), Star(0.56f, 0.5f, 0.125f, White, 5, -90)}),
      Design("UAE", {HBands({Green, White, Black}), Rect(0, 0, 0.25f, 1, Red)}),
      Design("UK", {UnionJack()}),
      Design("USA", {Alternating(13, Red, White), Rect(0, 0, 0.4f, 7.0f / 13.0f, Blue),
                     Within(0, 0, 0.4f, 7.0f / 13.0f, StarRows(5, 6, 0.045f, White))}),
      Design("Vietnam", {Field(Red), Star(0.5f, 0.5f, 0.3f, Yellow)}),
      Design("Afghanistan", {VBands({Black, Red, Forest}), Ring(0.5f, 0.5f, 0.17f, 0.035f, Yellow), Shape(Temple, 0.5f, 0.52f, 0.17f, Yellow)}),
      Design("Algeria", {VBands({Forest, White}), Crescent(0.52f, 0.5f, 0.25f, 0.07f, 0, 0.2f, Red), Star(0.59f, 0.5f, 0.11f, Red, 5, -90)}),
      Design("Argentina", {HBands({Sky, White, Sky}), Star(0.5f, 0.5f, 0.14f, Yellow, 16, 0, 0.6f), Dot(0.5f, 0.5f, 0.08f, Yellow)}),
      Design("Belarus", {HBands({Maroon, Green}, {2, 1}), Rect(0, 0, 0.11f, 1, White),
                         RowOf(Diamond, 0.055f, {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}, 0.09f, Maroon)}),
      Design("Belgium", {VBands({Black, Yellow, Red})}),
      Design("Bolivia", {HBands({Red, Yellow, Green})}),
      Design("Cambodia", {HBands({Blue, Red, Blue}, {1, 2, 1}), Shape(Temple, 0.5f, 0.52f, 0.4f, White)}),
      Design("Colombia", {HBands({Yellow, Blue, Red}, {2, 1, 1})}),
      Design("Denmark", {Field(Red), NordicCross(White, 0.14f, 0.37f)}),
      Design("Ecuador", {HBands({Yellow, Blue, Red}, {2, 1, 1}), Dot(0.5f, 0.5f, 0.13f, Sky), Ring(0.5f, 0.5f, 0.13f, 0.03f, Yellow),
                         Shape(Eagle, 0.5f, 0.33f, 0.16f, Black)}),
      Design("Egypt", {HBands({Red, White, Black}), Shape(Eagle, 0.5f, 0.5f, 0.28f, Orange)}),
      Design("Finland", {Field(White), NordicCross(Blue, 0.27f, 0.36f)}),
      Design("Georgia", {Field(White), Rect(0.5f - 0.1f / Aspect, 0, 0.5f + 0.1f / Aspect, 1, Red), Rect(0, 0.4f, 1, 0.6f, Red),
                         Shape(PlusOutline(0.3f), 0.22f, 0.2f, 0.1f, Red), Shape(PlusOutline(0.3f), 0.78f, 0.2f, 0.1f, Red),
                         Shape(PlusOutline(0.3f), 0.22f, 0.8f, 0.1f, Red), Shape(PlusOutline(0.3f), 0.78f, 0.8f, 0.1f, Red)}),
      Design("Hong Kong", {Field(Red), Bauhinia()}),
      Design("Hungary", {HBands({Red, White, Green})}),
      Design("Iran", {HBands({Green, White, Red}), Crescent(0.5f, 0.5f, 0.11f, 0, -0.045f, 0.1f, Red), Stroke(0.5f, 0.37f, 0.5f, 0.6f, 0.04f, Red)}),
      Design("Iraq", {HBands({Maroon, White, Black}), Script(0.46f, Forest)}),
      Design("Israel", {Field(White), Rect(0, 0.1f, 1, 0.24f, Blue), Rect(0, 0.76f, 1, 0.9f, Blue), Star(0.5f, 0.5f, 0.2f, Blue, 6),
                        Star(0.5f, 0.5f, 0.145f, White, 6)}),
      Design("Italy", {VBands({Green, White, Red})}),
      Design("Jordan", {HBands({Black, White, Green}), Poly({{0, 0}, {0.5f, 0.5f}, {0, 1}}, Red), Star(0.16f, 0.5f, 0.07f, White, 7)}),
      Design("Kazakhstan", {Field(Sky), Star(0.5f, 0.42f, 0.2f, Yellow, 24, 0, 0.75f), Dot(0.5f, 0.42f, 0.12f, Yellow),
                            Shape(Eagle, 0.5f, 0.74f, 0.22f, Yellow), Rect(0.05f, 0.05f, 0.09f, 0.95f, Yellow)}),
      Design("Kuwait", {HBands({Green, White, Red}), Poly({{0, 0}, {0.25f, 1.0f / 3.0f}, {0.25f, 2.0f / 3.0f}, {0, 1}}, Black)}),
      Design("Lebanon", {HBands({Red, White, Red}, {1, 2, 1}), Shape(Cedar, 0.5f, 0.5f, 0.42f, Green)}),
      Design("Malaysia", {Alternating(14, Red, White), Rect(0, 0, 0.5f, 8.0f / 14.0f, Blue), Crescent(0.16f, 0.285f, 0.19f, 0.05f, 0, 0.16f, Yellow),
                          Star(0.33f, 0.285f, 0.13f, Yellow, 14, 0, 0.45f)}),
      Design("Mexico", {VBands({Green, White, Red}), Crescent(0.5f, 0.52f, 0.16f, 0, -0.06f, 0.15f, Green), Shape(Eagle, 0.5f, 0.45f, 0.26f, Orange)}),
      Design("Mongolia", {VBands({Maroon, Blue, Maroon}), Shape(Triangle, 0.167f, 0.2f, 0.07f, Yellow), Dot(0.167f, 0.37f, 0.06f, Yellow),
                          Rect(0.12f, 0.5f, 0.214f, 0.54f, Yellow), Rect(0.12f, 0.8f, 0.214f, 0.84f, Yellow), Rect(0.1f, 0.5f, 0.12f, 0.84f, Yellow),
                          Rect(0.214f, 0.5f, 0.234f, 0.84f, Yellow), Dot(0.167f, 0.67f, 0.05f, Yellow)}),
      Design("Netherlands", {HBands({Maroon, White, Blue})}),
      Design("New Zealand", {Field(Blue), Within(0, 0, 0.5f, 0.5f, UnionJack()), SouthernCross(0.095f, White, Red)}),
      Design("Nigeria", {VBands({Green, White, Green})}),
      Design("Norway", {Field(Red), NordicCross(White, 0.25f, 0.36f), NordicCross(Blue, 0.125f, 0.36f)}),
      Design("Oman", {HBands({White, Red, Green}), Rect(0, 0, 0.3f, 1, Red), Stroke(0.06f, 0.07f, 0.22f, 0.3f, 0.035f, White),
                      Stroke(0.22f, 0.07f, 0.06f, 0.3f, 0.035f, White), Dot(0.14f, 0.2f, 0.04f, White)}),
      Design("Pakistan", {Rect(0, 0, 0.25f, 1, White), Rect(0.25f, 0, 1, 1, Forest), Crescent(0.62f, 0.53f, 0.3f, 0.07f, -0.06f, 0.25f, White),
                          Star(0.71f, 0.4f, 0.1f, White, 5, -30)}),
      Design("Peru", {VBands({Red, White, Red})}),
      Design("Poland", {HBands({White, Red})}),
      Design("Portugal", {VBands({Green, Red}, {2, 3}), Ring(0.4f, 0.5f, 0.2f, 0.045f, Yellow), Shape(Shield, 0.4f, 0.5f, 0.24f, Red),
                          Shape(Shield, 0.4f, 0.5f, 0.15f, White), Dot(0.4f, 0.48f, 0.03f, Blue)}),
      Design("Qatar", {Field(Wine), Serration(0.3f, 0.38f, 9, White)}),
      Design("Saudi Arabia", {Field(Green), Script(0.4f, White), Stroke(0.3f, 0.7f, 0.72f, 0.7f, 0.045f, White),
                              Stroke(0.33f, 0.64f, 0.33f, 0.76f, 0.035f, White)}),
      Design("Serbia", {HBands({Red, Blue, White}), Shape(Shield, 0.34f, 0.5f, 0.42f, Red), Shape(Eagle, 0.34f, 0.5f, 0.3f, White),
                        Rect(0.31f, 0.2f, 0.37f, 0.27f, Yellow)}),
      Design("South Africa", {HBands({Red, Blue}), Stroke(-0.05f, -0.06f, 0.4f, 0.5f, 0.36f, White), Stroke(-0.05f, 1.06f, 0.4f, 0.5f, 0.36f, White),
                              Rect(0.4f, 0.32f, 1, 0.68f, White), Stroke(-0.05f, -0.06f, 0.4f, 0.5f, 0.2f, Green),
                              Stroke(-0.05f, 1.06f, 0.4f, 0.5f, 0.2f, Green), Rect(0.4f, 0.4f, 1, 0.6f, Green),
                              Poly({{0, 0.14f}, {0.33f, 0.5f}, {0, 0.86f}}, Yellow), Poly({{0, 0.24f}, {0.25f, 0.5f}, {0, 0.76f}}, Black)}),
      Design("Sri Lanka", {Field(Yellow), Rect(0.04f, 0.06f, 0.13f, 0.94f, Green), Rect(0.14f, 0.06f, 0.23f, 0.94f, Orange),
                           Rect(0.27f, 0.06f, 0.96f, 0.94f, Maroon), Rect(0.5f, 0.45f, 0.74f, 0.64f, Yellow), Dot(0.47f, 0.42f, 0.09f, Yellow),
                           Stroke(0.5f, 0.3f, 0.58f, 0.45f, 0.04f, Yellow), Dot(0.32f, 0.15f, 0.035f, Yellow), Dot(0.91f, 0.15f, 0.035f, Yellow),
                           Dot(0.32f, 0.85f, 0.035f, Yellow), Dot(0.91f, 0.85f, 0.035f, Yellow)}),
      Design("Switzerland", {Field(Red), Shape(PlusOutline(0.32f), 0.5f, 0.5f, 0.31f, White)}),
      Design("Taiwan", {Field(Red), Rect(0, 0, 0.5f, 0.5f, Blue), Star(0.25f, 0.25f, 0.17f, White, 12, 0, 0.6f), Dot(0.25f, 0.25f, 0.095f, Blue),
                        Dot(0.25f, 0.25f, 0.08f, White)}),
      Design("Thailand", {HBands({Red, White, Blue, White, Red}, {1, 1, 2, 1, 1})}),
      Design("Tunisia", {Field(Red), Dot(0.5f, 0.5f, 0.25f, White), Crescent(0.49f, 0.5f, 0.19f, 0.05f, 0, 0.155f, Red),
                         Star(0.54f, 0.5f, 0.1f, Red, 5, -90)}),
      Design("Ukraine", {HBands({Sky, Yellow})}),
      Design("Uruguay", {Alternating(9, White, Sky), Rect(0, 0, 0.37f, 5.0f / 9.0f, White), Star(0.185f, 0.278f, 0.19f, Yellow, 16, 0, 0.6f),
                         Dot(0.185f, 0.278f, 0.1f, Yellow)}),
      Design("Venezuela", {HBands({Yellow, Blue, Red}), ArcOfStars(8, 0.5f, 0.72f, 0.3f, 0.04f, White, 200, 340)}),
  };
}

// ---- drawing ----

Vector2 ToPixels(Vector2 fraction) { return {fraction.x * FlagArt::Width, fraction.y * FlagArt::Height}; }

void Draw(Canvas& canvas, const Element& element) {
  constexpr float height = FlagArt::Height;
  // The canvas keeps its clip between calls, so it is set or cleared for each element; otherwise a
  // canton's clip would also cut the parts drawn after it.
  if (element.Clip) {
    canvas.SetClip(ToPixels(element.Clip->Min), ToPixels(element.Clip->Max));
  } else {
    canvas.ClearClip();
  }
  // Converts each shape to pixels only here, at the last step, so the helpers and Within never
  // depend on the image size.
  std::visit(
      [&](const auto& shape) {
        using T = std::decay_t<decltype(shape)>;
        if constexpr (std::is_same_v<T, Box>) {
          canvas.FillRect(ToPixels(shape.Min), ToPixels(shape.Max), element.Paint);
        } else if constexpr (std::is_same_v<T, Polygon>) {
          std::vector<Vector2> points;
          for (const Vector2 p : shape.Points) points.push_back(ToPixels(p));
          canvas.FillPolygon(points, element.Paint);
        } else if constexpr (std::is_same_v<T, Figure>) {
          // With y down this rotation is clockwise on screen: the top point (0, -1) turned by 90
          // degrees lands on (1, 0), to the right. A star turned by -90 therefore points left.
          const float radians = shape.Rotation * std::numbers::pi_v<float> / 180.0f;
          const float cs = std::cos(radians);
          const float sn = std::sin(radians);
          const Vector2 centre = ToPixels(shape.Centre);
          std::vector<Vector2> points;
          for (const Vector2 p : shape.Outline) {
            // Both axes are multiplied by the height, after the rotation, so figures are not
            // stretched by the flag's proportions.
            points.push_back(centre + Vector2{p.x * cs - p.y * sn, p.x * sn + p.y * cs} * (shape.Size * height));
          }
          canvas.FillPolygon(points, element.Paint);
        } else if constexpr (std::is_same_v<T, Disc>) {
          const Vector2 centre = ToPixels(shape.Centre);
          if (shape.CutRadius > 0.0f) {
            // The offset is scaled by the height on both axes and added to a centre already in
            // pixels; passing it through ToPixels would stretch it sideways.
            canvas.FillCutDisc(centre, shape.Radius * height, centre + shape.CutOffset * height, shape.CutRadius * height, element.Paint);
          } else {
            canvas.FillCircle(centre, shape.Radius * height, element.Paint);
          }
        } else {
          canvas.FillLine(ToPixels(shape.From), ToPixels(shape.To), shape.Thickness * height, element.Paint);
        }
      },
      element.Shape);
}

}  // namespace

// Gives one sprite per design, in table order. The design's name passes through SpriteName to name
// the texture, and the sprite is made from that texture once all elements are drawn.
std::vector<FlagArt::Flag> FlagArt::Generate() {
  std::vector<Flag> flags;
  for (const FlagDesign& design : Designs()) {
    // A new canvas for each flag starts fully transparent and without a clip, so nothing carries
    // over from the flag before, and any area a design leaves uncovered stays see-through.
    Canvas canvas(Width, Height);
    for (const Element& element : design.Elements) Draw(canvas, element);
    flags.push_back({design.Name, Engine::Sprite::FromTexture(canvas.ToTexture(SpriteName(design.Name)), PixelsPerUnit)});
  }
  return flags;
}

}  // namespace Art
