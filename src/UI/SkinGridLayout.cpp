/*
 * Computes the skin page's rectangles from the canvas size and then cuts the grid rectangle into
 * cells. For fixes the outer rectangles first, because the cell width follows from the grid's
 * width, the row count from that cell width, and the final cell height from the row count. The
 * paging and hit-test methods work from the stored result, and CellAt goes through CellCenter, so
 * placing something on a cell and finding that cell under a point agree.
 */
#include "UI/SkinGridLayout.h"

#include <algorithm>
#include <cmath>

namespace UI {

SkinGridLayout SkinGridLayout::For(Engine::Vector2 half, bool portrait, float safeTop, const Settings& settings) {
  SkinGridLayout layout;
  const float bottom = settings.bottomReserve - half.y;
  if (portrait) {
    const float top = half.y - settings.portraitTopReserve - safeTop;
    const float width = 2.0f * half.x - 50.0f;
    const float left = -width / 2.0f;
    // About a quarter of the free height: 1000 units give 260, while 1400 would give 364 and are
    // held to 300.
    const float preview = std::clamp(std::max(top - bottom, 300.0f) * 0.26f, 140.0f, 300.0f);
    layout.previewRect = {left, top - preview, width, preview};
    layout.tabsRect = {left, top - preview - 100.0f, width, 46.0f};
    layout.pagerRect = {left, bottom, width, 70.0f};
    layout.gridRect = {left, bottom + 80.0f, width, layout.tabsRect.y - 16.0f - (bottom + 80.0f)};
    layout.columns = settings.portraitColumns;
  } else {
    const float width = 2.0f * half.x - 80.0f;
    const float left = -width / 2.0f;
    const float preview = std::nearbyint(width * 0.3f);
    const float gridX = left + preview + 30.0f;
    const float gridWidth = width - preview - 30.0f;
    layout.previewRect = {left, bottom, preview, 212.0f - safeTop - bottom};
    layout.tabsRect = {gridX, 212.0f - safeTop - 72.0f, gridWidth, 46.0f};
    layout.pagerRect = {gridX, bottom, gridWidth, 60.0f};
    layout.gridRect = {gridX, bottom + 66.0f, gridWidth, layout.tabsRect.y - 16.0f - (bottom + 66.0f)};
    layout.columns = settings.landscapeColumns;
  }
  layout.columns = std::max(layout.columns, 1);
  const auto columns = static_cast<float>(layout.columns);
  layout.cellWidth = (layout.gridRect.width - Gap * (columns - 1.0f)) / columns;
  // n rows take n heights but n - 1 gaps, so one gap is added before dividing. A grid 400 high
  // with cells 100 wide gives 414 / 129, rounded down to 3 rows, and the cells then stretch from
  // 115 to 124 to fill it.
  layout.rowsVisible = std::max(static_cast<int>(std::floor((layout.gridRect.height + Gap) / (settings.cardAspect * layout.cellWidth + Gap))), 1);
  const auto rows = static_cast<float>(layout.rowsVisible);
  layout.cellHeight = (layout.gridRect.height - Gap * (rows - 1.0f)) / rows;
  return layout;
}

int SkinGridLayout::PerPage() const { return std::max(columns * rowsVisible, 1); }

// Rounds up: 25 items at 12 a page make 36 / 12 = 3 pages. An empty list still has one page.
int SkinGridLayout::PageCount(int items) const { return std::max((std::max(items, 0) + PerPage() - 1) / PerPage(), 1); }

// One Gap more than the grid is wide, so the column spacing carries on evenly across a page
// boundary.
float SkinGridLayout::PageStride() const { return std::max(gridRect.width + Gap, 1.0f); }

Engine::Vector2 SkinGridLayout::CellCenter(int i, float scroll) const {
  const int page = i / PerPage();
  const int k = i % PerPage();
  const auto column = static_cast<float>(k % columns);
  const auto row = static_cast<float>(k / columns);
  return {gridRect.x + (static_cast<float>(page) - scroll) * PageStride() + (cellWidth + Gap) * column + cellWidth / 2.0f,
          gridRect.y + gridRect.height - (cellHeight + Gap) * row - cellHeight / 2.0f};
}

bool SkinGridLayout::ShowsCellAt(float x) const {
  return x >= gridRect.x + 0.35f * cellWidth && x <= gridRect.x + gridRect.width - 0.35f * cellWidth;
}

int SkinGridLayout::CellAt(Engine::Vector2 point, int items, float scroll) const {
  // Cells of the neighbouring pages lie beyond the edges and must not catch a tap there.
  if (point.x < gridRect.x || point.x >= gridRect.x + gridRect.width || point.y < gridRect.y || point.y >= gridRect.y + gridRect.height) return -1;
  for (int i = 0; i < items; ++i) {
    const Engine::Vector2 c = CellCenter(i, scroll);
    if (std::abs(point.x - c.x) <= cellWidth / 2.0f && std::abs(point.y - c.y) <= cellHeight / 2.0f) return i;
  }
  return -1;
}

}  // namespace UI
