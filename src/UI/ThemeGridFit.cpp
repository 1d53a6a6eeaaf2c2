/*
 * Splits the canvas by plain arithmetic and keeps no state. Portrait or Landscape gives the window
 * and grid areas, and the grid area's size then goes to BestTiles to find the button side and
 * column count.
 */
#include "UI/ThemeGridFit.h"

#include <algorithm>
#include <cmath>

namespace UI {
namespace {

constexpr float PortraitTopMargin = 128.0f;
constexpr float PortraitSideMargins = 50.0f;
constexpr float LandscapeSideMargins = 80.0f;
constexpr float LandscapeTop = 212.0f;
constexpr float WindowGap = 24.0f;
constexpr float LandscapeGap = 30.0f;
constexpr float RotateButtonGap = 8.0f;

}  // namespace

// Tries each column count and keeps the side that fits both ways. For 12 buttons in 400 by 300
// with spacing 10 and a generous maximum, 3 columns give 67.5 and 4 give 92.5, so 4 by 3 wins.
ThemeGridFit::Tiles ThemeGridFit::BestTiles(int count, int maxColumns, float width, float height, float spacing, float maxSide) {
  const int n = std::max(count, 1);
  Tiles best{0.0f, 1, 1};
  for (int c = 1; c <= std::max(maxColumns, 1); ++c) {
    const int rows = (n + c - 1) / c;
    const float side = std::min({(width - spacing * static_cast<float>(c - 1)) / static_cast<float>(c),
                                 (height - spacing * static_cast<float>(rows - 1)) / static_cast<float>(rows), maxSide});
    if (side > best.Side + 0.5f) best = {side, c, rows};
  }
  // Needed when no column count gave a usable side: one column is kept, and its row count must
  // still hold all the buttons.
  best.Rows = (n + best.Columns - 1) / best.Columns;
  return best;
}

ThemeGridFit::Page ThemeGridFit::Portrait(Engine::Vector2 half, float safeTop, float bottomReserve) {
  const float bottom = bottomReserve - half.y;
  const float top = half.y - PortraitTopMargin - safeTop;
  const float avail = std::max(top - bottom, 200.0f);
  // An available height of 800 gives a window of 288 and leaves 488 for the grid after the gap.
  const float windowHeight = std::clamp(avail * 0.36f, 160.0f, 380.0f);
  const float width = 2.0f * half.x - PortraitSideMargins;
  Page page;
  page.Window = {-width / 2.0f, top - windowHeight, width, windowHeight};
  page.GridArea = {-width / 2.0f, bottom, width, avail - windowHeight - WindowGap};
  page.TitleBase = half.y - 58.0f;
  return page;
}

ThemeGridFit::Page ThemeGridFit::Landscape(Engine::Vector2 half, float safeTop, float bottomReserve, float rotateButtonBottom) {
  const float bottom = bottomReserve - half.y;
  const float width = 2.0f * half.x - LandscapeSideMargins;
  const float windowWidth = std::nearbyint(width * 0.44f);
  // The default infinite button edge drops out of the minimum, leaving the grid's top level with
  // the window's.
  const float gridTop = std::min(LandscapeTop - safeTop, rotateButtonBottom - RotateButtonGap);
  Page page;
  page.Window = {-width / 2.0f, bottom, windowWidth, LandscapeTop - safeTop - bottom};
  page.GridArea = {-width / 2.0f + windowWidth + LandscapeGap, bottom, width - windowWidth - LandscapeGap, gridTop - bottom};
  page.TitleBase = 255.0f;
  return page;
}

}  // namespace UI
