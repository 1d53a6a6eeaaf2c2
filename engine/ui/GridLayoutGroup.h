#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Space kept free inside a layout's rectangle, in canvas units.
struct RectPadding {
  float Left = 0.0f;
  float Right = 0.0f;
  float Top = 0.0f;
  float Bottom = 0.0f;
};

// Places the active children of its object (those with a RectTransform, in sibling order) in
// equal cells: filled from `StartCorner` along `StartAxis` first, as many columns (or rows) as
// `Constraint` asks or, when flexible, as fit in the rectangle. The block of cells sits inside the
// padded rectangle as `ChildAlignment` says. Each child is anchored at the parent's upper-left
// corner and sized to the cell. Layout runs after every frame's updates and on `ApplyLayout`.
class GridLayoutGroup : public Component {
 public:
  void LateUpdate() override { ApplyLayout(); }
  void ApplyLayout();

  RectPadding Padding;
  Vector2 CellSize{100.0f, 100.0f};
  Vector2 Spacing;
  GridCorner StartCorner = GridCorner::UpperLeft;
  GridAxis StartAxis = GridAxis::Horizontal;
  TextAnchor ChildAlignment = TextAnchor::UpperLeft;
  GridConstraint Constraint = GridConstraint::Flexible;
  int ConstraintCount = 2;
};

}  // namespace Engine
