/*
 * Draws numbered body patterns as round sprites, each a combination of one motif, one variant and
 * one base colour. A motif is a function giving a signed distance in pixels, so one set of drawing
 * code can fill and outline them all. Generate picks the colour from the skin catalogue and calls
 * Draw, which turns the number into motif and variant, evaluates the motif per pixel, shades the
 * result and cuts it to a disc. Motifs that stretch or bend space divide their result to bring it
 * back near true pixels, which keeps edges equally soft.
 */
#include "Art/BodyPatternArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <optional>
#include <vector>

#include "Art/BasicShapes.h"
#include "Art/Canvas.h"
#include "Art/Lattice.h"
#include "Art/Noise.h"
#include "Customization/SkinCatalog.h"
#include "engine/render/Sprite.h"

namespace Art {
namespace {

using Engine::Color;
using Engine::Vector2;

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float Half = BodyPatternArt::Size * 0.5f;

using Lattice::Mod;

// Random motifs use lattices that repeat only far beyond a segment's size.
constexpr int NoRepeat = 1 << 16;

// Distance to the nearest of parallel stripes `width` wide, one every `period` along t.
float Stripes(float t, float period, float width) { return std::abs(Mod(t, period) - period * 0.5f) - width * 0.5f; }

// ---- motifs: signed pixel distance to the motif (negative on it) at p, which is measured from the
// segment's centre; `s` scales the motif and `seed` varies its random parts. ----

using Motif = float (*)(Vector2 p, float s, std::uint32_t seed);

// Bands are centred half a period from zero: at scale 1, x = 8 gives -3.35, the middle of a band,
// and x = 0 gives 4.65, between two.
float Bands(Vector2 p, float s, std::uint32_t) { return Stripes(p.x, 16.0f * s, 6.7f * s); }

float Pinstripes(Vector2 p, float s, std::uint32_t) {
  const float period = 14.0f * s;
  const float m = Mod(p.y, period) - period * 0.5f;
  return std::min(std::abs(m - 0.2f * period), std::abs(m + 0.2f * period)) - 1.1f * s;
}

float Rings(Vector2 p, float s, std::uint32_t) { return Stripes(p.Magnitude(), 11.0f * s, 5.0f * s); }

float Polka(Vector2 p, float s, std::uint32_t) { return Lattice::InCell(p, 16.0f * s, 16.0f * s, false).Magnitude() - 4.8f * s; }

// The row height 8.66 is 10 times half the square root of 3, the spacing at which rows staggered
// by half a cell put all neighbouring dots 10 apart.
float HexDots(Vector2 p, float s, std::uint32_t) { return Lattice::InCell(p, 10.0f * s, 8.66f * s, true).Magnitude() - 2.4f * s; }

float Checks(Vector2 p, float s, std::uint32_t) {
  const float period = 14.0f * s;
  const float edge = std::min(Lattice::ToLine(p.x, period), Lattice::ToLine(p.y, period));
  // Squares whose column and row numbers add up to an even number are on the motif: (0, 0) is, (1,
  // 0) is not.
  const bool dark = Mod(std::floor(p.x / period) + std::floor(p.y / period), 2.0f) < 0.5f;
  return dark ? -edge : edge;
}

float Argyle(Vector2 p, float s, std::uint32_t seed) {
  // Turns the plane by 45 degrees and stretches one axis by 1.7, which makes diamonds of the
  // squares. Distances are then too large by 1 to 1.7 depending on direction, so the result is
  // divided by the average, 1.35.
  const Vector2 q{(p.x + p.y) * 0.7071f, (p.y - p.x) * 0.7071f * 1.7f};
  return Checks(q, s * 0.85f, seed) / 1.35f;
}

float Scales(Vector2 p, float s, std::uint32_t) {
  const float period = 14.0f * s;
  const float rowHeight = 0.5f * period;
  const float radius = 0.6f * period;
  const float rim = 0.14f * period + 1.0f;
  // Each row covers the one above it, so the scale in front is the lowest row that covers p.
  const float row = std::floor(p.y / rowHeight);
  // A scale's radius is 1.2 row heights, so rows further than two away cannot reach p. The first
  // hit wins, which is why the loop has to run downwards from the highest row number.
  for (float j = row + 2.0f; j >= row - 2.0f; j -= 1.0f) {
    const float shift = Mod(j, 2.0f) > 0.5f ? period * 0.5f : 0.0f;
    const Vector2 centre{std::round((p.x - shift) / period) * period + shift, j * rowHeight};
    const float d = Vector2::Distance(p, centre);
    // Only the rim is on the motif. At scale 1 the radius is 8.4 and the rim 2.96, so distances
    // from 5.44 to 8.4 come out negative.
    if (d < radius) return std::abs(d - (radius - rim * 0.5f)) - rim * 0.5f;
  }
  // No scale covers p, so any positive distance will do to leave it unpainted.
  return rim;
}

float Zigzag(Vector2 p, float s, std::uint32_t) {
  const float wavelength = 16.0f * s;
  const float amplitude = 4.0f * s;
  // A triangle wave from 1 at the start of a wavelength to -1 at its middle and back.
  const float wave = 4.0f * std::abs(Mod(p.x / wavelength, 1.0f) - 0.5f) - 1.0f;
  const float slope = 4.0f * amplitude / wavelength;
  // The stripe distance is measured vertically, which overstates the distance to a sloping edge.
  // Here the slope is 1, so the result is divided by the square root of 2.
  return Stripes(p.y + amplitude * wave, 14.0f * s, 5.6f * s) / std::sqrt(1.0f + slope * slope);
}

float Waves(Vector2 p, float s, std::uint32_t) {
  const float wavelength = 24.0f * s;
  const float amplitude = 4.0f * s;
  // This is the steepest slope of the sine, about 1.05, so distances are exact there and somewhat
  // too small near the crests.
  const float slope = 2.0f * Pi * amplitude / wavelength;
  return Stripes(p.y + amplitude * std::sin(2.0f * Pi * p.x / wavelength), 12.0f * s, 5.4f * s) / std::sqrt(1.0f + slope * slope);
}

// Dividing by 1.28, the square root of 1 + 0.8 squared, corrects for the slope of the arms.
float Chevrons(Vector2 p, float s, std::uint32_t) { return Stripes(p.x - 0.8f * std::abs(p.y), 14.0f * s, 5.6f * s) / 1.28f; }

// Visits the jittered spot of p's lattice cell and of its eight neighbours: `spot(centre, r)`
// gives a distance, the nearest wins.
template <class SpotFn>
float NearestSpot(Vector2 p, float period, float jitter, std::uint32_t seed, SpotFn&& spot) {
  // Looking one cell around is enough because a spot moves by at most half of `jitter` from its
  // cell's centre, 0.3 of a cell for the largest value used. The offsets on `seed` keep a spot's
  // x, y and size independent of each other.
  const float cx = std::floor(p.x / period);
  const float cy = std::floor(p.y / period);
  float best = 1e9f;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const auto ix = static_cast<std::int32_t>(cx) + dx;
      const auto iy = static_cast<std::int32_t>(cy) + dy;
      const Vector2 centre{(static_cast<float>(ix) + 0.5f + jitter * (Noise::Random01(ix, iy, seed) - 0.5f)) * period,
                           (static_cast<float>(iy) + 0.5f + jitter * (Noise::Random01(ix, iy, seed + 7) - 0.5f)) * period};
      best = std::min(best, spot(Vector2::Distance(p, centre), Noise::Random01(ix, iy, seed + 13)));
    }
  }
  return best;
}

float Rosettes(Vector2 p, float s, std::uint32_t seed) {
  const float period = 18.0f * s;
  // Rings rather than discs: the middle of the ring lies at 0.25 to 0.33 of a period and it
  // extends 0.09 to either side.
  return NearestSpot(p, period, 0.5f, seed, [period](float d, float r) { return std::abs(d - (0.25f + 0.08f * r) * period) - 0.09f * period; });
}

float Spots(Vector2 p, float s, std::uint32_t seed) {
  const float period = 12.0f * s;
  // Spot radii range from 0.12 to 0.3 of the period, 1.4 to 3.6 pixels at scale 1.
  return NearestSpot(p, period, 0.6f, seed, [period](float d, float r) { return d - (0.12f + 0.18f * r) * period; });
}

float Honeycomb(Vector2 p, float s, std::uint32_t) {
  const float size = 16.0f * s;
  // The lattice works in units of one cell, so the distance is multiplied back to pixels. The last
  // half pixel does not shrink with the scale, which keeps walls visible in small variants.
  return Lattice::HexagonAt(p / size).EdgeDistance * size - 0.07f * size - 0.5f;
}

float Grid(Vector2 p, float s, std::uint32_t) {
  const float period = 12.0f * s;
  // The half-period shift puts the segment's centre in the middle of a square instead of on a
  // crossing.
  return std::min(Lattice::ToLine(p.x + period * 0.5f, period), Lattice::ToLine(p.y + period * 0.5f, period)) - 1.2f * s;
}

float Crosses(Vector2 p, float s, std::uint32_t) {
  const float period = 16.0f * s;
  const Vector2 l = Lattice::InCell(p, period, period, true);
  const float arm = 0.32f * period;
  const float width = 0.1f * period;
  // The smaller of two distances is the union of the two bars.
  return std::min(Distance::Box(l, {-arm, -width}, {arm, width}), Distance::Box(l, {-width, -arm}, {width, arm}));
}

float Stars(Vector2 p, float s, std::uint32_t) {
  static const std::vector<Vector2> star = StarOutline(5, 0.45f);
  const float period = 20.0f * s;
  const float radius = 0.36f * period;
  // The star is tested at unit size, so p is divided by the radius and the distance multiplied by
  // it again.
  return Distance::Polygon(Lattice::InCell(p, period, period, true) / radius, star) * radius;
}

float Triangles(Vector2 p, float s, std::uint32_t) {
  const float period = 14.0f * s;
  const float a = Lattice::ToLine(p.y, period);
  // The factors form a unit vector, so this is a true distance. The three families of lines lie 60
  // degrees apart and cut the plane into triangles.
  const float b = Lattice::ToLine(0.8660254f * p.x + 0.5f * p.y, period);
  const float c = Lattice::ToLine(-0.8660254f * p.x + 0.5f * p.y, period);
  return std::min({a, b, c}) - 0.8f * s;
}

float Bricks(Vector2 p, float s, std::uint32_t) {
  const float height = 10.0f * s;
  const float row = std::floor(p.y / height);
  // Odd rows move by `height`, which is half of a brick's length of twice `height`.
  const float shift = Mod(row, 2.0f) > 0.5f ? height : 0.0f;
  return std::min(Lattice::ToLine(p.y, height), Lattice::ToLine(p.x + shift, 2.0f * height)) - 1.0f * s;
}

float Spiral(Vector2 p, float s, std::uint32_t) {
  const float period = 12.0f * s;
  // Two arms: a full turn moves the stripe by two periods, so the pattern joins up.
  return Stripes(p.Magnitude() + std::atan2(p.y, p.x) * period / Pi, period, 5.4f * s);
}

float Rays(Vector2 p, float s, std::uint32_t) {
  // Rounded to a whole number so that the rays join up where atan2 jumps from pi to -pi. Scale 1
  // gives 10 rays and 1.45 gives 7.
  const float count = std::round(10.0f / s);
  const float sector = 2.0f * Pi / count;
  const float local = Mod(std::atan2(p.y, p.x), sector) - sector * 0.5f;
  // Half of each sector is painted. Multiplying by the radius turns the angle into a length in
  // pixels.
  return (std::abs(local) - sector * 0.25f) * p.Magnitude();
}

float Camouflage(Vector2 p, float s, std::uint32_t seed) {
  const float n = 0.6f * Noise::Value(p / (14.0f * s), NoRepeat, seed) + 0.4f * Noise::Value(p / (7.0f * s), NoRepeat, seed + 3);
  // Noise above 0.5 is on the motif. The factor 30 brings the difference to roughly pixel size:
  // 0.6 gives -3.
  return (0.5f - n) * 30.0f;
}

float Cracks(Vector2 p, float s, std::uint32_t seed) {
  const float size = 16.0f * s;
  const Noise::CellDistances cells = Noise::Cells(p / size, NoRepeat, seed);
  // The two nearest points are equally far away on a cell's border, so half the difference
  // approximates the distance to it.
  return (cells.Second - cells.Nearest) * 0.5f * size - 1.0f * s;
}

// The order is part of a pattern's number: moving an entry changes how existing numbers look.
constexpr std::array<Motif, 23> Motifs = {Bands,   Pinstripes, Rings,  Polka,    HexDots, Checks,  Argyle,   Scales,
                                          Zigzag,  Waves,      Chevrons, Rosettes, Spots,  Honeycomb, Grid,   Crosses,
                                          Stars,   Triangles,  Bricks, Spiral,   Rays,    Camouflage, Cracks};

// ---- colouring ----

enum class Tone { Base, Dark, Deep, Light, Pale };

struct Palette {
  Color Base;
  Color Dark;
  Color Deep;
  Color Light;
  Color Pale;

  explicit Palette(Color base)
      : Base(base), Dark(Scaled(base, 0.62f)), Deep(Scaled(base, 0.38f)), Light(Color::Lerp(base, Color::White(), 0.45f)),
        Pale(Color::Lerp(base, Color::White(), 0.7f)) {}

  Color operator[](Tone tone) const {
    switch (tone) {
      case Tone::Dark: return Dark;
      case Tone::Deep: return Deep;
      case Tone::Light: return Light;
      case Tone::Pale: return Pale;
      case Tone::Base: break;
    }
    return Base;
  }
};

// How one of the five variants of a motif looks: its size and direction, and which shades paint
// the ground, the motif and (optionally) the motif's outline. A graded ground runs from the ground
// shade at the sides of the body to the base colour along its middle.
struct Variant {
  float Scale;
  float Degrees;
  // In pixels, added after the rotation and so along the motif's own axes. It moves the motif's
  // centre off the segment's, which shows most in centred motifs such as Rings.
  Vector2 Offset;
  Tone Ground;
  Tone Fill;
  std::optional<Tone> Outline;
  bool Graded;
};

constexpr std::array<Variant, 5> Variants = {{
    {1.0f, 0.0f, {0, 0}, Tone::Base, Tone::Dark, std::nullopt, false},
    {0.62f, 45.0f, {5, 3}, Tone::Base, Tone::Light, std::nullopt, false},
    {1.45f, 90.0f, {0, 0}, Tone::Deep, Tone::Base, Tone::Light, false},
    {0.8f, -30.0f, {-9, 0}, Tone::Light, Tone::Dark, std::nullopt, false},
    {1.2f, 15.0f, {3, -6}, Tone::Dark, Tone::Pale, Tone::Deep, true},
}};
static_assert(Motifs.size() * Variants.size() == BodyPatternArt::Count, "every pattern number has its own motif and variant");

std::shared_ptr<Engine::Sprite> Draw(int number, Color base) {
  // Numbers start at 1 and run through all motifs before the next variant. Number 24 has index 23,
  // giving motif 0 and variant 1; number 115 has index 114, giving motif 22 and variant 4. A
  // number outside 1 to Count would index past the tables.
  const auto index = static_cast<std::size_t>(number - 1);
  const Motif motif = Motifs[index % Motifs.size()];
  const Variant& variant = Variants[index / Motifs.size()];
  const Palette palette(base);
  // The number is the seed, so a pattern is the same on every run, while variants of one random
  // motif differ.
  const auto seed = static_cast<std::uint32_t>(number);
  const float radians = variant.Degrees * Pi / 180.0f;
  const float cs = std::cos(radians);
  const float sn = std::sin(radians);
  auto distance = [&](Vector2 pixel) {
    const Vector2 p{pixel.x - Half, pixel.y - Half};
    // The sample point is turned backwards, which turns the motif itself forwards by `Degrees`.
    return motif(Vector2{p.x * cs + p.y * sn, -p.x * sn + p.y * cs} + variant.Offset, variant.Scale, seed);
  };

  // Rounded like a tube across the body, with a soft highlight along one side. The light depends
  // only on the distance across the body, because segments turn with the snake.
  std::array<float, BodyPatternArt::Size> light;
  for (std::size_t row = 0; row < light.size(); ++row) {
    const float v = (static_cast<float>(row) + 0.5f - Half) / Half;
    const float highlight = (v + 0.4f) / 0.25f;
    // The middle row keeps a brightness of about 1 and the sides fall to 0.75. The highlight peaks
    // at v = -0.4 with 1 - 0.04 + 0.07 = 1.03.
    light[row] = 1.0f - 0.25f * v * v + 0.07f * std::exp(-highlight * highlight);
  }
  const Color ground = palette[variant.Ground];
  const Color fill = palette[variant.Fill];
  // One pass per pixel: the motif's distance is found once and serves the fill and the outline.
  Canvas canvas(BodyPatternArt::Size, BodyPatternArt::Size);
  canvas.Paint([&](Vector2 p) {
    // The mask would clear these corners anyway, so the motif is not evaluated there. One extra
    // pixel is kept around the disc for its soft edge.
    if (Vector2::SqrDistance(p, {Half, Half}) > (Half + 1.0f) * (Half + 1.0f)) return Color::Clear();
    const float d = distance(p);
    Color c = variant.Graded ? Color::Lerp(ground, palette.Base, 1.0f - std::abs(p.y - Half) / Half) : ground;
    c = Color::Lerp(c, fill, Distance::Coverage(d));
    // Painted after the fill because it straddles the border, 0.8 pixels to either side, and has
    // to cover the fill's edge.
    if (variant.Outline) c = Color::Lerp(c, palette[*variant.Outline], Distance::Coverage(std::abs(d) - 0.8f));
    const float k = light[static_cast<std::size_t>(p.y)];
    // The highlight can lift a channel above 1, so it is capped.
    return Color{std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), 1.0f};
  });
  canvas.MaskDisc(BasicShapes::SegmentSoftness);
  return Engine::Sprite::FromTexture(canvas.ToTexture(BodyPatternArt::SpriteName(number)), BodyPatternArt::PixelsPerUnit);
}

}  // namespace

std::string BodyPatternArt::SpriteName(int number) {
  char name[24];
  // Pads to three digits: 7 becomes "T_Body_007".
  std::snprintf(name, sizeof name, "T_Body_%03d", number);
  return name;
}

std::vector<std::shared_ptr<Engine::Sprite>> BodyPatternArt::Generate(int first, int last) {
  // Each pattern takes the colour of the textured skin that shows it.
  std::vector<Color> colors(Count, Color::White());
  for (const auto& skin : Customization::SkinCatalog::Skins()) {
    // Patterns without a skin stay white, and when skins share a pattern the last one decides. A
    // textured skin needs at least one band, since the first is read unchecked.
    if (skin.Body >= 1 && skin.Body <= Count) colors[static_cast<std::size_t>(skin.Body - 1)] = skin.Bands.front().Color;
  }
  std::vector<std::shared_ptr<Engine::Sprite>> patterns;
  // The range is cut to valid numbers: -5 to 3 draws 1, 2 and 3, so the first sprite is then
  // pattern 1. A range with nothing left returns an empty list.
  for (int number = std::max(first, 1); number <= std::min(last, Count); ++number) {
    patterns.push_back(Draw(number, colors[static_cast<std::size_t>(number - 1)]));
  }
  return patterns;
}

}  // namespace Art
