/*
 * Checks the arithmetic behind a paged grid of skin cards, with no scene involved. The layout
 * turns half the screen size into rectangles and card sizes, and maps between card indices and
 * positions for a given scroll. The pager holds that scroll, measured in pages, and moves it by
 * arrow steps, drags, releases and easing over time. A page target of -1 means that the pager is
 * not heading anywhere.
 */
#include <gtest/gtest.h>

#include "UI/SkinGridLayout.h"
#include "UI/SkinPager.h"

namespace {

using UI::SkinGridLayout;
using UI::SkinPager;

// The label is printed on failure, since several rectangles of one layout are checked through the
// same lines.
void ExpectRect(const Engine::Rect& expected, const Engine::Rect& actual, const char* what) {
  EXPECT_NEAR(expected.x, actual.x, 0.01f) << what;
  EXPECT_NEAR(expected.y, actual.y, 0.01f) << what;
  EXPECT_NEAR(expected.width, actual.width, 0.01f) << what;
  EXPECT_NEAR(expected.height, actual.height, 0.01f) << what;
}

TEST(SkinGridLayoutTest, LandscapeFullHdPhone) {
  // The origin is the middle of the screen and y points up, so a rectangle's x and y are its lower
  // left corner. The grid ends at -167.33 + 660.67 = 493.33, 40 short of the right edge.
  const SkinGridLayout layout = SkinGridLayout::For({533.33f, 300.0f}, false, 0.0f, {});
  ExpectRect({-493.33f, -190.0f, 296.0f, 402.0f}, layout.previewRect, "preview");
  ExpectRect({-167.33f, 140.0f, 660.67f, 46.0f}, layout.tabsRect, "tabs");
  ExpectRect({-167.33f, -124.0f, 660.67f, 248.0f}, layout.gridRect, "grid");
  EXPECT_EQ(6, layout.columns);
  EXPECT_EQ(2, layout.rowsVisible);
  // Six cards with five gaps of 14 fill the width: (660.67 - 70) / 6 = 98.44. In height, two cards
  // share (248 - 14) / 2 = 117.
  EXPECT_NEAR(98.44f, layout.cellWidth, 0.01f);
  EXPECT_NEAR(117.0f, layout.cellHeight, 0.01f);
  EXPECT_EQ(12, layout.PerPage());
  // 17 full pages hold 204 skins; the remaining 11 need one more.
  EXPECT_EQ(18, layout.PageCount(215));
}

TEST(SkinGridLayoutTest, ColumnsAndRowsFollowTheScreen) {
  const struct {
    const char* screen;
    Engine::Vector2 half;
    bool portrait;
    int columns;
    int rows;
    float previewHeight;  // < 0: not checked
  } cases[] = {
      {"portrait 1080x1920", {300.0f, 533.33f}, true, 4, 2, 215.45f},
      {"portrait 1080x2400", {300.0f, 666.67f}, true, 4, 3, -1.0f},
      {"landscape 2400x1080", {666.67f, 300.0f}, false, 6, 1, -1.0f},
  };
  for (const auto& c : cases) {
    const SkinGridLayout layout = SkinGridLayout::For(c.half, c.portrait, 0.0f, {});
    EXPECT_EQ(c.columns, layout.columns) << c.screen;
    EXPECT_EQ(c.rows, layout.rowsVisible) << c.screen;
    if (c.previewHeight > 0.0f) {
      EXPECT_NEAR(c.previewHeight, layout.previewRect.height, 0.01f) << c.screen;
    }
  }
  // Four cards of 127 and three gaps of 14 span 550 of the 600 units of width.
  EXPECT_NEAR(127.0f, SkinGridLayout::For({300.0f, 533.33f}, true, 0.0f, {}).cellWidth, 0.01f);
}

TEST(SkinGridLayoutTest, ATopCutOutLowersThePortraitPage) {
  const SkinGridLayout plain = SkinGridLayout::For({300.0f, 533.33f}, true, 0.0f, {});
  const SkinGridLayout notched = SkinGridLayout::For({300.0f, 533.33f}, true, 40.0f, {});
  // The tabs lie below the preview, so they drop by the 40 of the cut-out less whatever height the
  // preview gives up. If the preview shrank by 10, they would move down by 30.
  EXPECT_NEAR(plain.tabsRect.y - 40.0f + (plain.previewRect.height - notched.previewRect.height), notched.tabsRect.y, 0.01f);
  EXPECT_LT(notched.gridRect.height, plain.gridRect.height);
}

TEST(SkinGridLayoutTest, CellsFillRowsFromTheTopAndPagesToTheRight) {
  const SkinGridLayout layout = SkinGridLayout::For({533.33f, 300.0f}, false, 0.0f, {});
  const Engine::Vector2 first = layout.CellCenter(0, 0.0f);
  EXPECT_NEAR(layout.gridRect.x + layout.cellWidth / 2.0f, first.x, 0.01f);
  EXPECT_NEAR(layout.gridRect.y + layout.gridRect.height - layout.cellHeight / 2.0f, first.y, 0.01f);
  EXPECT_NEAR(first.x + layout.cellWidth + SkinGridLayout::Gap, layout.CellCenter(1, 0.0f).x, 0.01f);
  // With six columns, index 6 starts the second row, directly below the first card.
  EXPECT_NEAR(first.y - layout.cellHeight - SkinGridLayout::Gap, layout.CellCenter(6, 0.0f).y, 0.01f);
  // Cell 12 opens the second page, one stride to the right; scrolled there it sits where cell 0 was.
  EXPECT_NEAR(first.x + layout.PageStride(), layout.CellCenter(12, 0.0f).x, 0.01f);
  EXPECT_NEAR(first.x, layout.CellCenter(12, 1.0f).x, 0.01f);

  EXPECT_EQ(0, layout.CellAt(first, 215, 0.0f));
  // The same spot on the screen means another card once scrolled: one page of 12 further on, the
  // place of card 1 holds card 13.
  EXPECT_EQ(13, layout.CellAt(layout.CellCenter(1, 0.0f), 215, 1.0f));
  EXPECT_EQ(-1, layout.CellAt({layout.gridRect.x - 1.0f, first.y}, 215, 0.0f));
  // In the gap between two cards.
  EXPECT_EQ(-1, layout.CellAt({first.x + layout.cellWidth / 2.0f + SkinGridLayout::Gap / 2.0f, first.y}, 215, 0.0f));
  // The position is inside the grid, but a list of five ends at index 4, so an empty place is not
  // a hit.
  EXPECT_EQ(-1, layout.CellAt(layout.CellCenter(5, 0.0f), 5, 0.0f));
}

TEST(SkinGridLayoutTest, AnEmptyListStillHasOnePage) {
  const SkinGridLayout layout = SkinGridLayout::For({533.33f, 300.0f}, false, 0.0f, {});
  // No skins still give one page; after that a new page starts only when the current one is full,
  // at 13.
  EXPECT_EQ(1, layout.PageCount(0));
  EXPECT_EQ(1, layout.PageCount(12));
  EXPECT_EQ(2, layout.PageCount(13));
}

TEST(SkinPagerTest, ArrowsStepAndWrapAroundAtOnce) {
  // A step counts from the target if there is one, otherwise from the nearest page: scroll 2 with
  // target 4 goes to 5, and 16.6 counts as page 17. Stepping past either end sets the scroll
  // directly and leaves no target, so the pages in between are not run through.
  const struct {
    float scroll;
    float target;
    int direction;
    float scrollAfter;
    float targetAfter;
  } cases[] = {
      {0.0f, -1.0f, 1, 0.0f, 1.0f},   {3.0f, -1.0f, -1, 3.0f, 2.0f},  {2.0f, 4.0f, 1, 2.0f, 5.0f},
      {17.0f, -1.0f, 1, 0.0f, -1.0f}, {0.0f, -1.0f, -1, 17.0f, -1.0f}, {5.0f, 17.0f, 1, 0.0f, -1.0f},
      {16.6f, -1.0f, 1, 0.0f, -1.0f},
  };
  for (const auto& c : cases) {
    SkinPager pager;
    pager.scroll = c.scroll;
    pager.pageTarget = c.target;
    // Leftover speed from a glide, which each step must cancel.
    pager.scrollVelocity = 3.0f;
    pager.Step(c.direction, 18);
    EXPECT_FLOAT_EQ(c.scrollAfter, pager.scroll) << c.scroll << " " << c.direction;
    EXPECT_FLOAT_EQ(c.targetAfter, pager.pageTarget) << c.scroll << " " << c.direction;
    EXPECT_FLOAT_EQ(0.0f, pager.scrollVelocity);
  }
}

TEST(SkinPagerTest, AReleaseSettlesAtMostOnePageAway) {
  // A fast fling goes one page in its direction however fast it is, while a slow release goes to
  // the nearest page. Both are kept within the pages, so 17.2 flung onwards settles on 17 of 18.
  const struct {
    const char* what;
    float scroll;
    float velocity;
    float target;
  } cases[] = {
      {"fast fling on", 2.0f, 40.0f, 3.0f},
      {"fast fling back", 2.0f, -40.0f, 1.0f},
      {"slow drag past the middle", 2.6f, 0.2f, 3.0f},
      {"slow drag short of the middle", 2.4f, 0.2f, 2.0f},
      {"fling past the last page", 17.2f, 40.0f, 17.0f},
      {"fling before the first page", -0.2f, -40.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SkinPager pager;
    pager.Press();
    pager.scroll = c.scroll;
    pager.scrollVelocity = c.velocity;
    pager.Release(18);
    EXPECT_FALSE(pager.dragging) << c.what;
    EXPECT_FLOAT_EQ(c.target, pager.pageTarget) << c.what;
    EXPECT_FLOAT_EQ(0.0f, pager.scrollVelocity) << c.what;
  }
}

TEST(SkinPagerTest, DraggingFollowsTheFingerWithinTheOverscroll) {
  SkinPager pager;
  pager.Press();
  pager.Drag(0.25f, 0.5f, 3);
  EXPECT_FLOAT_EQ(0.25f, pager.scroll);
  EXPECT_FLOAT_EQ(0.5f, pager.scrollVelocity);
  // Overscroll stops 0.3 of a page before the first page and, with three pages, at 2.3 after the
  // last. No time has passed in this drag, yet the speed must stay finite: -1000 is one page back
  // over 0.001.
  pager.Drag(-1.0f, 0.0f, 3);
  EXPECT_FLOAT_EQ(-0.3f, pager.scroll);
  EXPECT_FLOAT_EQ(-1000.0f, pager.scrollVelocity);
  pager.Drag(5.0f, 1.0f, 3);
  EXPECT_FLOAT_EQ(2.3f, pager.scroll);
  // A finger on the page holds it still.
  pager.Advance(0.1f, 3);
  EXPECT_FLOAT_EQ(2.3f, pager.scroll);
}

TEST(SkinPagerTest, EasingReachesTheTargetAndSnaps) {
  SkinPager pager;
  pager.pageTarget = 3.0f;
  // Stops early once the target is cleared, and gives up after two seconds' worth of frames.
  // Reaching the page must set the scroll to exactly 3 and reset the target to -1.
  for (int frame = 0; frame < 120 && pager.pageTarget >= 0.0f; ++frame) pager.Advance(1.0f / 60.0f, 18);
  EXPECT_FLOAT_EQ(3.0f, pager.scroll);
  EXPECT_FLOAT_EQ(-1.0f, pager.pageTarget);
  EXPECT_EQ(3, pager.CurrentPage(18));

  // Without a target a slow glide settles on the nearest page.
  pager.scroll = 4.4f;
  // The glide pushes towards page 5, but too slowly to get past the middle, so the scroll comes
  // back to 4.
  pager.scrollVelocity = 0.3f;
  for (int frame = 0; frame < 300; ++frame) pager.Advance(1.0f / 60.0f, 18);
  EXPECT_NEAR(4.0f, pager.scroll, 0.001f);
  // With no pages at all, the current page is 0 and not -1.
  EXPECT_EQ(0, SkinPager{}.CurrentPage(0));
}

}  // namespace
