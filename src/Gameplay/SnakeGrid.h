#pragma once

#include <array>
#include <vector>

#include "Gameplay/ArenaBounds.h"
#include "engine/core/Vector.h"

namespace Gameplay {

class SnakeActor;

// The broad phase of the head-against-body tests: a uniform grid over the arena whose every cell
// lists, in ascending order, the indices of the snakes whose padded box overlaps it. A point inside
// a snake's padded box always lies in a cell that lists the snake (points and boxes beyond the
// arena fall into its border cells). Rebuilt each collision pass; the cells keep their storage, so
// steady play allocates nothing.
class SnakeGrid {
 public:
  static constexpr int CellsPerSide = 10;
  static constexpr float CellSize = (ArenaBounds::Max - ArenaBounds::Min) / CellsPerSide;

  void Build(const std::vector<SnakeActor*>& snakes);
  // The snakes whose padded box may hold `point`, by ascending index into the built list.
  const std::vector<int>& Near(Engine::Vector2 point) const { return cells[CellIndex(Cell(point.x), Cell(point.y))]; }

 private:
  // The cell column or row of a coordinate, clamped to the grid (a NaN lands in the first).
  static int Cell(float coordinate);
  static std::size_t CellIndex(int column, int row) { return static_cast<std::size_t>(row * CellsPerSide + column); }

  std::array<std::vector<int>, CellsPerSide * CellsPerSide> cells;
};

}  // namespace Gameplay
