/*
 * Checks the arithmetic that divides the themes page between a preview window, a grid of square
 * buttons and a title. The page functions take half the canvas size, with the origin at the centre
 * and y growing upwards, and return the boxes. BestTiles then picks the column count for a grid
 * area of a given size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UI/ThemeGridFit.h"

namespace {

using UI::ThemeGridFit;

// Six themes on a 1080 x 1920 portrait screen: the canvas is 600 x 1066.67 with no cut-out.
TEST(ThemeGridFitTest, PortraitPutsTheWindowOverAGridOfTheLargestButtons) {
  // The grid starts 110 units above the lower edge. From there to the window's top are 828.67
  // units: the grid takes 506.35, a gap 24 and the window 298.32.
  const ThemeGridFit::Page page = ThemeGridFit::Portrait({300.0f, 533.333f}, 0.0f, 110.0f);
  EXPECT_NEAR(page.Window.height, 298.32f, 0.01f);
  EXPECT_NEAR(page.Window.y + page.Window.height, 405.33f, 0.01f);
  EXPECT_FLOAT_EQ(page.Window.width, 550.0f);
  EXPECT_FLOAT_EQ(page.GridArea.width, 550.0f);
  EXPECT_NEAR(page.GridArea.height, 506.35f, 0.01f);
  EXPECT_NEAR(page.GridArea.y, 110.0f - 533.333f, 0.01f);
  EXPECT_NEAR(page.TitleBase, 475.33f, 0.01f);

  // 1, 2, 3 and 4 columns give sides of 84.39, 168.78, 183.33 and 137.5.
  const ThemeGridFit::Tiles tiles = ThemeGridFit::BestTiles(6, 4, page.GridArea.width, page.GridArea.height, 0.0f, 200.0f);
  // A side is the smaller of width / columns and height / rows. Three columns need two rows, so it
  // is min(183.33, 253.18).
  EXPECT_EQ(tiles.Columns, 3);
  EXPECT_EQ(tiles.Rows, 2);
  EXPECT_NEAR(tiles.Side, 183.33f, 0.01f);
}

TEST(ThemeGridFitTest, TileSearchKeepsFewerColumnsOnNearTiesAndHonoursTheLargestSide) {
  struct Case {
    const char* name;
    int count, maxColumns;
    float width, height, spacing, maxSide;
    int columns;
    float side;
  };
  // In the first case 4 and 5 columns both reach the cap of 200, and the fewer win. With spacing,
  // two columns give (430 - 10) / 2 = 210, capped to 200. In the near tie two columns would give
  // 100.4 against 100, too small a gain to switch.
  const Case cases[] = {
      {"a wide area caps the side", 8, 7, 1000.0f, 500.0f, 0.0f, 200.0f, 4, 200.0f},
      {"spacing counts between cells", 8, 4, 430.0f, 1000.0f, 10.0f, 200.0f, 2, 200.0f},
      {"a near tie keeps fewer columns", 2, 2, 200.8f, 200.0f, 0.0f, 500.0f, 1, 100.0f},
      {"no themes still makes one cell", 0, 4, 300.0f, 300.0f, 0.0f, 200.0f, 1, 200.0f},
      {"no columns allowed means one", 3, 0, 300.0f, 600.0f, 0.0f, 500.0f, 1, 200.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ThemeGridFit::Tiles tiles = ThemeGridFit::BestTiles(c.count, c.maxColumns, c.width, c.height, c.spacing, c.maxSide);
    EXPECT_EQ(tiles.Columns, c.columns);
    EXPECT_NEAR(tiles.Side, c.side, 0.01f);
  }
}

TEST(ThemeGridFitTest, LandscapePutsTheWindowLeftAndTheGridRightUpToTheTopLine) {
  // 1280 x 720: the canvas is 1066.67 x 600; a cut-out of 20 units lowers the top line.
  const ThemeGridFit::Page page = ThemeGridFit::Landscape({533.333f, 300.0f}, 20.0f, 110.0f);
  // Forty units stay free on either side, leaving 986.67. The window takes 44 percent of that,
  // rounded to 434, and the grid begins 30 units after it.
  const float width = 2.0f * 533.333f - 80.0f;
  EXPECT_FLOAT_EQ(page.Window.width, std::nearbyint(width * 0.44f));
  EXPECT_FLOAT_EQ(page.Window.x, -width / 2.0f);
  EXPECT_FLOAT_EQ(page.Window.y, -190.0f);
  EXPECT_FLOAT_EQ(page.Window.y + page.Window.height, 192.0f);
  EXPECT_FLOAT_EQ(page.GridArea.x, page.Window.x + page.Window.width + 30.0f);
  EXPECT_NEAR(page.GridArea.x + page.GridArea.width, width / 2.0f, 0.01f);
  EXPECT_FLOAT_EQ(page.GridArea.y + page.GridArea.height, 192.0f);
  EXPECT_FLOAT_EQ(page.TitleBase, 255.0f);
}

}  // namespace
