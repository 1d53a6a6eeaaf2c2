#pragma once

#include "engine/core/Vector.h"
#include "engine/render/Sprite.h"

namespace UI {

// Where the skin page puts its parts, in canvas units (origin at the screen centre, y up; a
// rectangle's x, y is its lower left corner), and how its paged grid of cards is cut: pages of
// `columns` x `rowsVisible` cells lie side by side to the right, rows fill from the top.
struct SkinGridLayout {
  static constexpr float Gap = 14.0f;

  struct Settings {
    int landscapeColumns = 6;
    int portraitColumns = 4;
    float cardAspect = 1.15f;
    float bottomReserve = 110.0f;
    float portraitTopReserve = 128.0f;
  };

  Engine::Rect previewRect;
  Engine::Rect gridRect;
  Engine::Rect tabsRect;
  Engine::Rect pagerRect;
  int columns = 6;
  int rowsVisible = 2;
  float cellWidth = 0.0f;
  float cellHeight = 0.0f;

  // The layout for a canvas of half size `half` (portrait when the screen is taller than wide)
  // with `safeTop` canvas units hidden under the top cut-out.
  static SkinGridLayout For(Engine::Vector2 half, bool portrait, float safeTop, const Settings& settings);

  int PerPage() const;
  int PageCount(int items) const;
  // Canvas units from one page to the next.
  float PageStride() const;
  // The centre of cell `i` of the list with the grid scrolled to `scroll` pages.
  Engine::Vector2 CellCenter(int i, float scroll) const;
  // Whether a cell centred at `x` shows enough of its card (at least 0.35 cell widths inside the
  // grid's left and right edges) to carry a snake or the selection frame.
  bool ShowsCellAt(float x) const;
  // The first of the list's `items` cells whose centre is within half a cell of `point`, or -1;
  // only points inside the grid count.
  int CellAt(Engine::Vector2 point, int items, float scroll) const;
};

}  // namespace UI
