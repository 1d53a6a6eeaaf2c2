/*
 * Places a small main menu on emulated screens and checks where the fitter moves and scales its
 * items. Screen sets the pixel size, safe area and density, Install attaches the fitter to the
 * menu, and later refits come from a direct Fit call or from running a frame. The expected numbers
 * are in canvas units with the origin at the screen's centre, so pixels are multiplied by k and
 * shifted by the half height of 300. A margin of 8 units is kept at both ends, which puts the
 * limits of a full screen at -292 and 292.
 */
#include "UI/SafeColumnFit.h"

#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "UI/OrientationLayout.h"
#include "engine/core/Log.h"

namespace {

using Engine::RectTransform;
using UI::SafeColumnFit;

// A landscape main menu (1280 x 720: canvas 1066.7 x 600, k = 600 / 720) whose column spans
// y = -180 .. 250, 430 units.
class SafeColumnFitTest : public LayoutFixture {
 protected:
  // The extremes are the logo's top, 200 + 50 = 250, and the offline button's bottom, -150 - 30 =
  // -180, so the column's middle is at 35. The last score starts hidden and lies between them, so
  // showing it at its initial place would not change the span.
  SafeColumnFitTest() {
    Screen(1280, 720);
    menu = AddRect("MainMenu", {1066.667f, 600.0f});
    logo = Item("TitleLogo", {400, 100}, 200);
    lastScore = Item("LastScoreLabel", {200, 30}, 130);
    lastScore->GetGameObject().SetActive(false);
    name = Item("PlayerNameField", {300, 50}, 50);
    online = Item("PlayOnlineButton", {300, 60}, -50);
    offline = Item("PlayOfflineButton", {300, 60}, -150);
    Engine::Log::SetSink([this](Engine::Log::Level, std::string_view line) { lines.emplace_back(line); });
  }
  // The sink captures this and appends to lines, so it has to be removed before the members are
  // destroyed.
  ~SafeColumnFitTest() override { Engine::Log::SetSink({}); }

  RectTransform* Item(const char* itemName, Engine::Vector2 size, float y) {
    return AddRect(itemName, size, {0, y}, &menu->GetGameObject());
  }
  SafeColumnFit* Install() {
    UI::SafeColumnFit::Install(runtime->GetScene(), [this] { ++bestScorePlacements; });
    return menu->GetGameObject().GetComponent<SafeColumnFit>();
  }

  RectTransform* menu = nullptr;
  RectTransform *logo = nullptr, *lastScore = nullptr, *name = nullptr, *online = nullptr, *offline = nullptr;
  std::vector<std::string> lines;
  int bestScorePlacements = 0;
};

TEST_F(SafeColumnFitTest, InstallFindsTheMainMenuOnce) {
  SafeColumnFit* fit = Install();
  ASSERT_NE(fit, nullptr);
  // The hidden last score counts as one of the five items.
  EXPECT_EQ(fit->column.size(), 5u);
  EXPECT_TRUE(fit->keepClear.empty());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Glimb.IO: main menu auto-fit on (5 items, 0 corner buttons).");
  EXPECT_GE(bestScorePlacements, 1);
  Install();
  EXPECT_EQ(lines.size(), 1u);
  // A column with room to spare is left alone.
  EXPECT_FLOAT_EQ(logo->AnchoredPosition.y, 200.0f);
  EXPECT_FLOAT_EQ(offline->AnchoredPosition.y, -150.0f);
  EXPECT_FALSE(fit->IsFitting());
}

TEST_F(SafeColumnFitTest, AColumnThatFitsButOverlapsTheNotchMovesDown) {
  // The safe top is 600 * k - 300 = 200, so the limit is 192 and the logo's top at 250 must drop
  // by 58. The bottom then lies at -238, still above -292, so no scaling is needed.
  Screen(1280, 720, {0, 0, 1280, 600});  // 120-pixel notch: upper limit 200 - 8
  Install();
  EXPECT_NEAR(logo->AnchoredPosition.y, 200.0f - 58.0f, 1e-3f);
  EXPECT_NEAR(offline->AnchoredPosition.y, -150.0f - 58.0f, 1e-3f);
  EXPECT_FLOAT_EQ(logo->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(SafeColumnFitTest, CornerButtonsAboveTheColumnPushItDown) {
  // This button covers x = 110 .. 190, within the logo's -200 .. 200, so its lower edge at 240
  // limits the column.
  AddRect("RotateButton", {80, 60}, {150, 270}, &menu->GetGameObject());
  AddRect("SettingsButton", {80, 60}, {480, 270}, &menu->GetGameObject());  // beside the logo: no effect
  SafeColumnFit* fit = Install();
  EXPECT_EQ(fit->keepClear.size(), 2u);
  EXPECT_NEAR(logo->AnchoredPosition.y, 200.0f - 18.0f, 1e-3f);  // top now 8 below the button's 240
}

TEST_F(SafeColumnFitTest, ATooTallColumnShrinksAboutItsMiddleButNotBelowSixTenths) {
  struct Case {
    float SafeTopPixels;
    float Scale;
  };
  const float k = 600.0f / 720.0f;
  // With 400 safe pixels the room is 25.3 + 292 = 317.3 units, giving a scale of about 0.738. With
  // 100 pixels it is only 67.3 units, or about 0.157, so the lower bound of 0.6 applies and the
  // column sticks out equally at both ends.
  const Case cases[] = {{400.0f, (400.0f * k - 308.0f + 292.0f) / 430.0f}, {100.0f, 0.6f}};
  for (const Case& c : cases) {
    Screen(1280, 720, {0, 0, 1280, c.SafeTopPixels});
    SafeColumnFit* fit = menu->GetGameObject().GetComponent<SafeColumnFit>();
    // The first case installs the fitter. The second changes the screen without running a frame,
    // so it has to ask for the fit itself.
    if (fit) {
      fit->Fit();
    } else {
      fit = Install();
    }
    const float upper = c.SafeTopPixels * k - 300.0f - 8.0f;
    const float lower = -292.0f;
    EXPECT_NEAR(logo->GetTransform().LocalScale().x, c.Scale, 1e-4f) << c.SafeTopPixels;
    // Each item keeps its scaled distance from the column's middle, 35, and that middle is placed
    // at the centre of the room.
    EXPECT_NEAR(logo->AnchoredPosition.y, (lower + upper) / 2 + c.Scale * (200.0f - 35.0f), 1e-3f) << c.SafeTopPixels;
    EXPECT_NEAR(offline->AnchoredPosition.y, (lower + upper) / 2 + c.Scale * (-150.0f - 35.0f), 1e-3f);
    EXPECT_NEAR(lastScore->GetTransform().LocalScale().y, c.Scale, 1e-4f);  // hidden items follow along
  }
}

TEST_F(SafeColumnFitTest, RefitsNeverCompoundAndFollowTheBanner) {
  bool banner = false;
  UI::OrientationController::BannerSpaceSource = [&] { return banner; };
  Screen(1280, 720, {0, 0, 1280, 540}, 160.0f);
  Install();
  Frames(1);
  // The safe top gives a limit of 450 - 308 = 142, so the column drops by 250 - 142 = 108 and its
  // 430 units just fit into the 434 available.
  EXPECT_NEAR(offline->AnchoredPosition.y, -258.0f, 1e-3f);

  // The banner (50 dp = 41.7 units) takes the bottom: 430 units no longer fit into 434 - 41.7.
  banner = true;
  Frames(1);
  const float k = 600.0f / 720.0f;
  const float upper = 540.0f * k - 308.0f;
  const float lower = -292.0f + 50.0f * k;
  const float s = (upper - lower) / 430.0f;
  EXPECT_NEAR(logo->GetTransform().LocalScale().x, s, 1e-4f);

  banner = false;
  Frames(1);
  // Full scale and the same -258 return only if each fit starts from the original pose and not
  // from the shrunken one.
  EXPECT_NEAR(logo->GetTransform().LocalScale().x, 1.0f, 1e-5f);
  EXPECT_NEAR(offline->AnchoredPosition.y, -258.0f, 1e-3f);
}

TEST_F(SafeColumnFitTest, ShowingAnItemOrMovingTheFirstOneRefits) {
  SafeColumnFit* fit = Install();
  Frames(1);
  lastScore->AnchoredPosition.y = 330.0f;  // shown where it sticks out over the top
  lastScore->GetGameObject().SetActive(true);
  Frames(1);
  // At y = 330 the label's top would be 345. Half its height, 15, is added to compare its top with
  // the limit.
  EXPECT_LT(lastScore->AnchoredPosition.y + 15.0f, 292.0f + 1e-3f);

  // Something else moves the logo over the edge: the next frame puts the column back in.
  logo->AnchoredPosition.y = 400.0f;
  Frames(1);
  EXPECT_LE(logo->AnchoredPosition.y + 50.0f * logo->GetTransform().LocalScale().y, 292.0f + 1e-3f);
  EXPECT_FALSE(fit->IsFitting());
}

TEST_F(SafeColumnFitTest, ItemsWithTheirOwnPoseStartFromIt) {
  auto* layout = logo->GetGameObject().AddComponent<UI::OrientationLayout>();
  // This frame runs while the logo is still at y = 200, the pose expected back after the move to
  // 900.
  Frames(1);
  Install();
  logo->AnchoredPosition.y = 900.0f;  // far off: the pose brings it back before measuring
  menu->GetGameObject().GetComponent<SafeColumnFit>()->Fit();
  EXPECT_FLOAT_EQ(logo->AnchoredPosition.y, 200.0f);
  EXPECT_TRUE(layout->captured);
}

}  // namespace
