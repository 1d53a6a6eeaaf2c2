#pragma once

#include <cstdint>

#include "engine/core/Vector.h"

namespace Art {

// Deterministic pseudo-random helpers for the generated images. They never touch the engine's
// random generator, so drawing the art at start-up does not shift the game's random sequence, and
// the same call always gives the same image.
namespace Noise {

std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed);
// A value in [0, 1) for the lattice cell (x, y).
float Random01(std::int32_t x, std::int32_t y, std::uint32_t seed);
// Smooth value noise in 0..1 over lattice cells of size 1, repeating every `period` cells in x and
// y, so that a texture spanning a whole number of periods tiles without a seam.
float Value(Engine::Vector2 p, int period, std::uint32_t seed);

// Distances to the nearest and second-nearest of one jittered point per lattice cell (cells of
// size 1, repeating every `period` cells): the edges of the cells lie where the two are equal.
struct CellDistances {
  float Nearest;
  float Second;
  // The lattice cell of the nearest point, reduced to 0..period - 1.
  std::int32_t CellX;
  std::int32_t CellY;
};
CellDistances Cells(Engine::Vector2 p, int period, std::uint32_t seed);

}  // namespace Noise
}  // namespace Art
