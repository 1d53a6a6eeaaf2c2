#include "Gameplay/SnakeGrid.h"

#include "Gameplay/SnakeActor.h"

namespace Gameplay {

int SnakeGrid::Cell(float coordinate) {
  const float cell = (coordinate - ArenaBounds::Min) / CellSize;
  if (!(cell >= 0.0f)) return 0;
  if (cell >= static_cast<float>(CellsPerSide)) return CellsPerSide - 1;
  return static_cast<int>(cell);
}

void SnakeGrid::Build(const std::vector<SnakeActor*>& snakes) {
  for (std::vector<int>& cell : cells) {
    cell.clear();
    // A cell lists each snake at most once: room for all of them means no allocation in play.
    if (cell.capacity() < snakes.size()) cell.reserve(snakes.size() + snakes.size() / 4);
  }
  for (std::size_t i = 0; i < snakes.size(); ++i) {
    const SnakeActor& snake = *snakes[i];
    const int minColumn = Cell(snake.PaddedMinX), maxColumn = Cell(snake.PaddedMaxX);
    const int minRow = Cell(snake.PaddedMinY), maxRow = Cell(snake.PaddedMaxY);
    for (int row = minRow; row <= maxRow; ++row) {
      for (int column = minColumn; column <= maxColumn; ++column) cells[CellIndex(column, row)].push_back(static_cast<int>(i));
    }
  }
}

}  // namespace Gameplay
