/*
 * Lays children out in two passes over the same filtered list: the first counts them, which
 * settles the columns, rows and size of the block, and the second turns each child's running index
 * into a cell and writes its anchors, size and position. Both passes must filter through
 * LaidOutChild, or the indices would not match the count.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

RectTransform* LaidOutChild(const GameObject* child) {
  return child->ActiveSelf() && !child->IsDestroyed() ? child->GetComponent<RectTransform>() : nullptr;
}

// Rounds up for positive numbers: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

void GridLayoutGroup::ApplyLayout() {
  const RectTransform* self = GetGameObject().GetComponent<RectTransform>();
  if (!self) return;
  int count = 0;
  for (const GameObject* child : GetGameObject().Children()) {
    if (LaidOutChild(child)) ++count;
  }
  if (count == 0) return;

  const Vector2 size = self->Size();
  const float innerWidth = size.x - Padding.Left - Padding.Right;
  const float innerHeight = size.y - Padding.Top - Padding.Bottom;
  auto fitting = [](float room, float cell, float gap) {
    // n cells have only n - 1 gaps, so one gap is added to the room: 320 with cells of 100 and
    // gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding from losing a cell that fits
    // exactly, and at least one is always returned.
    return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / (cell + gap))));
  };
  int columns = 1;
  int rows = 1;
  const int fixed = std::max(1, ConstraintCount);
  switch (Constraint) {
    case GridConstraint::FixedColumnCount:
      columns = fixed;
      rows = CeilDiv(count, columns);
      break;
    case GridConstraint::FixedRowCount:
      rows = fixed;
      columns = CeilDiv(count, rows);
      break;
    case GridConstraint::Flexible:
      // A cell and gap that add up to zero or less can't be divided by, so every child is allowed
      // on the line.
      columns = CellSize.x + Spacing.x <= 0.0f ? count : fitting(innerWidth, CellSize.x, Spacing.x);
      rows = CellSize.y + Spacing.y <= 0.0f ? count : fitting(innerHeight, CellSize.y, Spacing.y);
      break;
  }

  // The cells actually used: the main axis holds `perLine` cells, the other as many lines as needed.
  const bool horizontal = StartAxis == GridAxis::Horizontal;
  const int perLine = horizontal ? columns : rows;
  // With fewer children than columns the block shrinks to match: two children in a horizontal grid
  // with room for four are aligned as a block two cells wide.
  const int usedColumns = horizontal ? std::clamp(columns, 1, count) : std::clamp(columns, 1, CeilDiv(count, perLine));
  const int usedRows = horizontal ? std::clamp(rows, 1, CeilDiv(count, perLine)) : std::clamp(rows, 1, count);
  const float blockWidth = static_cast<float>(usedColumns) * CellSize.x + static_cast<float>(usedColumns - 1) * Spacing.x;
  const float blockHeight = static_cast<float>(usedRows) * CellSize.y + static_cast<float>(usedRows - 1) * Spacing.y;
  const float startX = Padding.Left + (innerWidth - blockWidth) * HorizontalFraction(ChildAlignment);
  const float startY = Padding.Top + (innerHeight - blockHeight) * VerticalFractionFromTop(ChildAlignment);
  const bool fromRight = StartCorner == GridCorner::UpperRight || StartCorner == GridCorner::LowerRight;
  const bool fromBottom = StartCorner == GridCorner::LowerLeft || StartCorner == GridCorner::LowerRight;

  int index = 0;
  for (GameObject* child : GetGameObject().Children()) {
    RectTransform* rect = LaidOutChild(child);
    if (!rect) continue;
    int column = horizontal ? index % perLine : index / perLine;
    int row = horizontal ? index / perLine : index % perLine;
    ++index;
    // Mirrors within the used cells, so with three used columns, column 0 becomes 2.
    if (fromRight) column = usedColumns - 1 - column;
    if (fromBottom) row = usedRows - 1 - row;
    // Offsets run right from the left edge and down from the top edge.
    const float left = startX + (CellSize.x + Spacing.x) * static_cast<float>(column);
    const float top = startY + (CellSize.y + Spacing.y) * static_cast<float>(row);
    // Both anchors sit on one point, so SizeDelta is the child's full size and doesn't stretch
    // with the parent.
    rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect->SizeDelta = CellSize;
    // The position is that of the pivot, with y upwards, hence the negated top. A cell of 100 at
    // left 110 and top 0 with a centred pivot lands at (160, -50).
    rect->AnchoredPosition = {left + CellSize.x * rect->Pivot.x, -top - CellSize.y * (1.0f - rect->Pivot.y)};
  }
}

}  // namespace Engine
