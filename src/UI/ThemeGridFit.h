#pragma once

#include <limits>

#include "engine/core/Vector.h"
#include "engine/render/Sprite.h"

namespace UI {

// The theme page's geometry in canvas units (origin at the canvas centre, rectangles from their
// lower left corner): where the window onto the arena and the grid of theme buttons go, and how
// large the buttons can be.
struct ThemeGridFit {
  struct Tiles {
    float Side = 0.0f;
    int Columns = 1;
    int Rows = 1;
  };
  struct Page {
    Engine::Rect Window;
    Engine::Rect GridArea;
    float TitleBase = 0.0f;
  };

  // The largest square button for `count` buttons in `width` x `height` with up to `maxColumns`
  // columns; a column count must beat the best side so far by more than half a unit, so fewer
  // columns win near-ties.
  static Tiles BestTiles(int count, int maxColumns, float width, float height, float spacing, float maxSide);
  // Window over the grid, both the canvas's width less a margin.
  static Page Portrait(Engine::Vector2 half, float safeTop, float bottomReserve);
  // Window on the left, grid on the right, the grid's top kept under the rotate button.
  static Page Landscape(Engine::Vector2 half, float safeTop, float bottomReserve,
                        float rotateButtonBottom = std::numeric_limits<float>::infinity());
};

}  // namespace UI
