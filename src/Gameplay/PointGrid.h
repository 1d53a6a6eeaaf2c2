#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "Gameplay/ArenaBounds.h"
#include "engine/core/Vector.h"

namespace Gameplay {

// Indices filed by points in a uniform grid over the arena (points beyond it fall into the border
// cells), for finding what lies within a reach of a point without looking at everything. The cells
// keep their storage between rebuilds, so steady play allocates nothing.
class PointGrid {
 public:
  static constexpr int CellsPerSide = 10;
  static constexpr float CellSize = (ArenaBounds::Max - ArenaBounds::Min) / CellsPerSide;

  // Room for `perCell` indices in every cell before any cell has to grow.
  explicit PointGrid(std::size_t perCell) {
    for (std::vector<int>& cell : cells) cell.reserve(perCell);
  }

  void Clear() {
    for (std::vector<int>& cell : cells) cell.clear();
  }
  void Add(int index, Engine::Vector2 point) { cells[CellIndex(Cell(point.x), Cell(point.y))].push_back(index); }

  // Calls `visit(index)` for every index filed in a cell that a point within `reach` of `centre`
  // (on either axis) can lie in; an index filed twice may come twice.
  template <typename Visit>
  void ForEachNear(Engine::Vector2 centre, float reach, Visit&& visit) const {
    const int minColumn = Cell(centre.x - reach), maxColumn = Cell(centre.x + reach);
    const int minRow = Cell(centre.y - reach), maxRow = Cell(centre.y + reach);
    for (int row = minRow; row <= maxRow; ++row) {
      for (int column = minColumn; column <= maxColumn; ++column) {
        for (int index : cells[CellIndex(column, row)]) visit(index);
      }
    }
  }

  // The column or row of a coordinate, clamped to the grid (a NaN lands in the first).
  static int Cell(float coordinate) {
    const float cell = (coordinate - ArenaBounds::Min) / CellSize;
    if (!(cell >= 0.0f)) return 0;
    if (cell >= static_cast<float>(CellsPerSide)) return CellsPerSide - 1;
    return static_cast<int>(cell);
  }

 private:
  static std::size_t CellIndex(int column, int row) { return static_cast<std::size_t>(row * CellsPerSide + column); }

  std::array<std::vector<int>, CellsPerSide * CellsPerSide> cells;
};

}  // namespace Gameplay
