/*
 * Checks how a wanted window box is fitted into a display's usable area, and when a stored window
 * box is accepted again. The fitting cases are plain data, while the storage test goes through
 * PlayerPrefs held in memory.
 */
#include <gtest/gtest.h>

#include "engine/backend/sdl/WindowFit.h"
#include "engine/backend/sdl/WindowMemory.h"
#include "engine/core/PlayerPrefs.h"

namespace Engine::Sdl {
namespace {

// Boxes are written as x, y, width, height.
struct FitCase {
  const char* what;
  WindowBox wanted;
  WindowBox area;
  WindowBox expected;
};

TEST(WindowFitTest, AWindowFitsInsideTheUsableAreaKeepingItsShape) {
  const WindowBox display{0, 0, 1280, 720};
  // Shrinking uses one factor for both sides: 720 x 1280 in a height of 720 gives 0.5625, so 405 x
  // 720. The size is settled before the place: an 800 wide window at 1000 moves to 1280 - 800 =
  // 480. Sides round to the nearest pixel, 607.5 to 608. An empty area changes nothing.
  const FitCase cases[] = {
      {"fits as it is", {100, 50, 800, 600}, display, {100, 50, 800, 600}},
      {"portrait on a landscape display", {0, 0, 720, 1280}, display, {0, 0, 405, 720}},
      {"too wide", {0, 0, 2560, 720}, display, {0, 0, 1280, 360}},
      {"phone emulation", {0, 0, 1080, 2400}, display, {0, 0, 324, 720}},
      {"hanging off the right and bottom", {1000, 600, 800, 600}, display, {480, 120, 800, 600}},
      {"left of the display", {-500, -20, 640, 360}, display, {0, 0, 640, 360}},
      {"a panel takes the top", {0, 0, 1280, 720}, {0, 32, 1280, 688}, {0, 32, 1223, 688}},
      {"on a second display", {1300, 10, 720, 1280}, {1280, 0, 1920, 1080}, {1300, 0, 608, 1080}},
      {"no usable area known", {5, 5, 720, 1280}, {0, 0, 0, 0}, {5, 5, 720, 1280}},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(FitWindow(c.wanted, c.area), c.expected) << c.what;
  }
}

TEST(WindowFitTest, TheRememberedPlaceSurvivesOnlyWithASensibleSize) {
  // Has to come first, so that the first Load finds nothing stored.
  PlayerPrefs::UseInMemory();
  EXPECT_FALSE(WindowMemory::Load()) << "nothing stored";

  WindowMemory::Save({-40, 30, 900, 500});
  EXPECT_EQ(WindowMemory::Load(), (WindowBox{-40, 30, 900, 500}));

  // Only the width is spoilt; the height of 500 stays valid, so the width alone must make Load
  // refuse.
  for (const int side : {0, -5, 100, 100000}) {
    PlayerPrefs::SetInt("window_width", side);
    EXPECT_FALSE(WindowMemory::Load()) << "width " << side;
  }
  PlayerPrefs::DeleteAll();
}

}  // namespace
}  // namespace Engine::Sdl
