#pragma once

#include "engine/core/Vector.h"

namespace Art {

// Geometry of repeating patterns: where a point sits in a grid of cells, and how far it is from
// grid lines or hexagon edges. Shared by the body patterns and the floor themes.
namespace Lattice {

// a modulo m, always in [0, m).
float Mod(float a, float m);

// Distance from t to the nearest multiple of `period`.
float ToLine(float t, float period);

// The position of p inside its cell of a grid of `width` × `height` cells, measured from the
// cell's centre; with `staggered`, every other row is shifted by half a cell.
Engine::Vector2 InCell(Engine::Vector2 p, float width, float height, bool staggered);

// The hexagon of a honeycomb (pointed tops, one unit across the flats, rows √3 / 2 apart) that
// holds p: its centre, and how far p is from the hexagon's edge.
struct Hexagon {
  Engine::Vector2 Centre;
  float EdgeDistance;
};
Hexagon HexagonAt(Engine::Vector2 p);

}  // namespace Lattice
}  // namespace Art
