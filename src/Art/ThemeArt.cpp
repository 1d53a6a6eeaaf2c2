/*
 * Paints seamless floor tiles from functions of pixel position and turns each into a repeating
 * texture and a sprite. A painter takes a point in tile pixels and builds its colour in layers: a
 * ground colour first, then shapes whose distance goes through Coverage to become a blend weight,
 * later layers covering earlier ones. The Designs table ties each painter to a name and two
 * colours, and Generate looks up a row, paints a canvas with it and wraps the result. Painters
 * share no state, and their noise seeds are fixed.
 */
#include "Art/ThemeArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <tuple>

#include "Art/Canvas.h"
#include "Art/Lattice.h"
#include "Art/Noise.h"
#include "engine/render/Sprite.h"

namespace Art {
namespace {

using Engine::Color;
using Engine::Vector2;

// Every repeating feature below fits a whole number of times into the tile, so the tile's right
// edge continues its left edge and its bottom continues its top.
constexpr float Tile = ThemeArt::Size;

using Lattice::Mod;
using Lattice::ToLine;

using Distance::Coverage;

Color Hexes(Vector2 p) {
  // Five hexagons across and three double rows down: within 4% of regular, and seamless.
  const Vector2 unit{Tile / 5.0f, Tile / (3.0f * std::numbers::sqrt3_v<float>)};
  const Lattice::Hexagon hexagon = Lattice::HexagonAt({p.x / unit.x, p.y / unit.y});
  // Centres lie on half steps, so doubling and rounding gives whole numbers. Ten half steps span
  // the tile, so a hexagon cut by the right edge (10) gets the same index, and so the same shade,
  // as its other half at the left edge (0).
  const auto ix = static_cast<std::int32_t>(std::lround(hexagon.Centre.x * 2.0f)) % 10;
  const auto iy = static_cast<std::int32_t>(std::lround(hexagon.Centre.y / (std::numbers::sqrt3_v<float> * 0.5f))) % 6;
  const float edge = hexagon.EdgeDistance * unit.x;
  // The remainder of a negative number is negative in C++, so -1 is shifted to 9 before it picks
  // the random shade.
  const Color face = Color::Lerp(HexColor(0x1B2131), HexColor(0x232B3F), Noise::Random01((ix + 10) % 10, (iy + 6) % 6, 11));
  const Color lit = Color::Lerp(face, HexColor(0x2C3650), Coverage(std::abs(edge - 3.0f) - 0.6f) * 0.5f);
  return Color::Lerp(lit, HexColor(0x0F131C), Coverage(edge - 1.4f));
}

Color Grid(Vector2 p) {
  const float major = std::min(ToLine(p.x, 32.0f), ToLine(p.y, 32.0f));
  const float minor = std::min(ToLine(p.x, 8.0f), ToLine(p.y, 8.0f));
  const Color ground = HexColor(0x121B2E);
  // Major lines go on last because each of them coincides with a minor line, 32 being a multiple
  // of 8.
  return Color::Lerp(Color::Lerp(ground, HexColor(0x18243B), Coverage(minor - 0.5f)), HexColor(0x23375A), Coverage(major - 1.0f));
}

Color Dots(Vector2 p) {
  const float d = Lattice::InCell(p, 16.0f, 16.0f, true).Magnitude();
  // The noise period times the divisor must equal the tile size, here 4 * 32 = 128, or a seam
  // shows. The other painters keep the same rule.
  const Color ground = Color::Lerp(HexColor(0x221631), HexColor(0x281A39), Noise::Value(p / 32.0f, 4, 5));
  return Color::Lerp(Color::Lerp(ground, HexColor(0x301F47), Coverage(d - 4.5f) * 0.7f), HexColor(0x47305F), Coverage(d - 2.6f));
}

Color Stone(Vector2 p) {
  constexpr int stones = 6;
  const float size = Tile / stones;
  const Noise::CellDistances cells = Noise::Cells(p / size, stones, 21);
  // Half the difference between the two nearest distances approximates the distance to the border
  // between two stones. With 0.3 and 0.5 it is 0.1 cells, about 2.1 pixels: outside the joint but
  // on the rim.
  const float gap = (cells.Second - cells.Nearest) * 0.5f * size;
  const float grain = Noise::Value(p / 4.0f, 32, 23) - 0.5f;
  const Color face = Scaled(Color::Lerp(HexColor(0x45454D), HexColor(0x5A5A63), Noise::Random01(cells.CellX, cells.CellY, 22)), 1.0f + 0.12f * grain);
  // A light rim on the stones' edges and a dark joint between them.
  const Color rimmed = Color::Lerp(face, Scaled(face, 1.18f), Coverage(std::abs(gap - 2.6f) - 0.8f) * 0.6f);
  return Color::Lerp(rimmed, HexColor(0x23232A), Coverage(gap - 1.4f));
}

Color Grass(Vector2 p) {
  const float patches = 0.65f * Noise::Value(p / 32.0f, 4, 31) + 0.35f * Noise::Value(p / 8.0f, 16, 32);
  const Color ground = Color::Lerp(HexColor(0x28522A), HexColor(0x3A6E31), patches);
  constexpr float cell = 8.0f;
  const float cx = std::floor(p.x / cell);
  const float cy = std::floor(p.y / cell);
  float blade = 1e9f;
  // A blade rises 6 pixels and leans at most 2.5, so it can leave its own 8-pixel cell but not
  // pass beyond the next one. Checking the neighbours therefore finds each blade that can touch
  // this pixel.
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const auto ix = static_cast<std::int32_t>(cx) + dx;
      const auto iy = static_cast<std::int32_t>(cy) + dy;
      // Wrapped indices choose the random values while the unwrapped ones place the root, so a
      // blade crossing the tile's edge continues on the opposite side.
      const auto wx = (ix + 16) % 16;
      const auto wy = (iy + 16) % 16;
      const Vector2 root{(static_cast<float>(ix) + Noise::Random01(wx, wy, 33)) * cell, (static_cast<float>(iy) + Noise::Random01(wx, wy, 34)) * cell};
      const float lean = (Noise::Random01(wx, wy, 35) - 0.5f) * 5.0f;
      blade = std::min(blade, Distance::Segment(p, root, root + Vector2{lean, -6.0f}, 0.55f));
    }
  }
  return Color::Lerp(ground, Scaled(ground, 1.35f), Coverage(blade) * 0.8f);
}

Color Space(Vector2 p) {
  const float cloud = Noise::Value(p / 32.0f, 4, 41);
  const float tint = Noise::Value(p / 16.0f, 8, 42);
  Color sky = Color::Lerp(HexColor(0x090C1A), Color::Lerp(HexColor(0x1E1436), HexColor(0x0E1E3A), tint), std::clamp(cloud * 1.2f - 0.25f, 0.0f, 1.0f) * 0.8f);
  // Two layers of stars: a sparse bright one and a dense dim one.
  for (const auto& [cellSize, cells, seed, brightness] : {std::tuple{16.0f, 8, 43u, 1.0f}, std::tuple{8.0f, 16, 47u, 0.45f}}) {
    const auto ix = static_cast<std::int32_t>(std::floor(p.x / cellSize));
    const auto iy = static_cast<std::int32_t>(std::floor(p.y / cellSize));
    if (Noise::Random01(ix % cells, iy % cells, seed) < 0.45f) continue;
    // Kept a quarter cell away from the cell's sides, so no star is cut by its neighbour.
    const Vector2 star{(static_cast<float>(ix) + 0.25f + 0.5f * Noise::Random01(ix % cells, iy % cells, seed + 1)) * cellSize,
                       (static_cast<float>(iy) + 0.25f + 0.5f * Noise::Random01(ix % cells, iy % cells, seed + 2)) * cellSize};
    // At most 1.2 pixels, less than the 2-pixel margin of the smaller cells, which is why only the
    // pixel's own cell is looked at.
    const float radius = 0.4f + 0.8f * Noise::Random01(ix % cells, iy % cells, seed + 3);
    sky = Color::Lerp(sky, HexColor(0xE8EEFF), Coverage(Vector2::Distance(p, star) - radius) * brightness);
  }
  return sky;
}

Color Sand(Vector2 p) {
  const float warp = 6.0f * Noise::Value(p / 32.0f, 4, 51);
  // One ripple per 16 pixels gives eight whole waves per tile, and the warp that bends them
  // repeats with the tile too.
  const float ripple = std::sin(2.0f * std::numbers::pi_v<float> * (p.y + warp) / 16.0f);
  const float grain = Noise::Value(p / 2.0f, 64, 52) - 0.5f;
  return Scaled(HexColor(0xC4A067), 1.0f + 0.07f * ripple + 0.08f * grain);
}

Color Carbon(Vector2 p) {
  // A two-by-two weave: neighbouring cells run across each other, each shaded like a rounded thread.
  constexpr float cell = 8.0f;
  const float ix = std::floor(p.x / cell);
  const float iy = std::floor(p.y / cell);
  // Sixteen cells fit across the tile; an even number is needed for the alternation to match at
  // the edges.
  const bool across = Mod(ix + iy, 2.0f) < 0.5f;
  const float t = (across ? Mod(p.y, cell) : Mod(p.x, cell)) / cell;
  const float thread = std::sin(std::numbers::pi_v<float> * t);
  // Brightness runs from 0.75 at a thread's sides to 1.25 along its middle.
  return Scaled(HexColor(0x1A1C21), 0.75f + 0.5f * thread);
}

struct Design {
  const char* Name;
  Color (*Paint)(Vector2);
  Color Border;
  Color Outside;
};

// The row order is the theme index. A row short of Count would leave a null painter at the end.
const Design Designs[ThemeArt::Count] = {
    {"Hexes", Hexes, HexColor(0xE0455E), HexColor(0x0B0E16)}, {"Grid", Grid, HexColor(0x35C2FF), HexColor(0x090F1C)},
    {"Dots", Dots, HexColor(0xFF5FA2), HexColor(0x120A1A)},   {"Stone", Stone, HexColor(0xC8A25A), HexColor(0x1B1B1F)},
    {"Grass", Grass, HexColor(0x8A5A2B), HexColor(0x1A3318)}, {"Space", Space, HexColor(0x8C6CFF), HexColor(0x04050B)},
    {"Sand", Sand, HexColor(0x8C5A2E), HexColor(0x5E4526)},   {"Carbon", Carbon, HexColor(0xFF8A1F), HexColor(0x0C0D0F)},
};

}  // namespace

ThemeArt::Theme ThemeArt::Generate(int index) {
  // An index out of range gives the nearest end: -1 paints Hexes and 9 paints Carbon.
  const Design& design = Designs[std::clamp(index, 0, Count - 1)];
  Canvas canvas(Size, Size);
  canvas.Paint(design.Paint);
  auto texture = canvas.ToTexture(SpriteName(design.Name), Engine::WrapMode::Repeat);
  return {design.Name, Engine::Sprite::FromTexture(std::move(texture), PixelsPerUnit), design.Border, design.Outside};
}

std::vector<ThemeArt::Theme> ThemeArt::Generate() {
  std::vector<Theme> themes;
  for (int index = 0; index < Count; ++index) themes.push_back(Generate(index));
  return themes;
}

}  // namespace Art
