#pragma once

namespace Engine {

// Where text (or a grid's children) sits inside a rectangle. The value / 3 is the row from the
// top, the value % 3 the column from the left, so both can be read as fractions of 0.5.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// 0, 0.5 or 1: how far along the free space the content sits, from the left / from the top.
constexpr float HorizontalFraction(TextAnchor anchor) { return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f; }
constexpr float VerticalFractionFromTop(TextAnchor anchor) {
  return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

}  // namespace Engine
