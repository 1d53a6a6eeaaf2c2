/*
 * Checks the button that swaps the stick and boost areas between the left and right screen edges.
 * The fixture wires the toggle to two edge anchors and an icon by hand; ApplySavedSide then places
 * the areas from the stored preference, and ToggleSide flips the side, stores it and makes the
 * icon pop. Positions are read from the rect transforms, so the anchors are tested along with the
 * toggle.
 */
#include "UI/Controls/ControlSideToggle.h"

#include "LayoutFixture.h"
#include "UI/ScreenEdgeAnchor.h"

namespace {

using Engine::PlayerPrefs;
using UI::Controls::ControlSideToggle;

class ControlSideToggleTest : public LayoutFixture {
 protected:
  ControlSideToggleTest() {
    Screen(1280, 720);  // half width 533.3
    stick = AddRect("StickArea", {200, 200})->GetGameObject().AddComponent<UI::ScreenEdgeAnchor>();
    boost = AddRect("BoostArea", {200, 200})->GetGameObject().AddComponent<UI::ScreenEdgeAnchor>();
    // Starts off centre, so the pop test can see that the icon ends up at zero.
    icon = AddRect("SideIcon", {60, 60}, {5, 5});
    toggle = runtime->GetScene().CreateObject("SideToggle")->AddComponent<ControlSideToggle>();
    toggle->icon = icon;
    toggle->stickArea = stick;
    toggle->boostArea = boost;
  }
  static float X(const UI::ScreenEdgeAnchor* anchor) {
    return anchor->GetGameObject().GetComponent<Engine::RectTransform>()->AnchoredPosition.x;
  }

  UI::ScreenEdgeAnchor* stick = nullptr;
  UI::ScreenEdgeAnchor* boost = nullptr;
  Engine::RectTransform* icon = nullptr;
  ControlSideToggle* toggle = nullptr;
};

TEST_F(ControlSideToggleTest, AFreshInstallPutsTheStickOnTheLeft) {
  toggle->ApplySavedSide();
  EXPECT_TRUE(toggle->stickOnLeft);
  // The stick sits 110 units in from the left edge, at about -423.3, and the boost area mirrors it
  // on the right.
  EXPECT_NEAR(X(stick), -533.333f + 110.0f, 1e-3f);
  EXPECT_NEAR(X(boost), 533.333f - 110.0f, 1e-3f);
}

TEST_F(ControlSideToggleTest, ToggleSwapsTheSidesAndStoresTheChoice) {
  toggle->ApplySavedSide();
  toggle->ToggleSide();
  EXPECT_FALSE(toggle->stickOnLeft);
  EXPECT_EQ(PlayerPrefs::GetInt("_joystickSetting", -1), 0);
  EXPECT_NEAR(X(stick), 533.333f - 110.0f, 1e-3f);
  EXPECT_NEAR(X(boost), -533.333f + 110.0f, 1e-3f);

  // Sets the field against the stored value 0, to show that ApplySavedSide reads the preference
  // and not the field.
  toggle->stickOnLeft = true;
  toggle->ApplySavedSide();  // the stored side wins
  EXPECT_FALSE(toggle->stickOnLeft);
  // On the right the offset turns negative, because it is added to the edge position: 533.3 - 110.
  EXPECT_EQ(stick->edgeOffsetX, -110);
}

TEST_F(ControlSideToggleTest, TheIconPopsForAQuarterSecond) {
  Frames(1);
  toggle->ToggleSide();
  float peak = 1.0f;
  // Fifteen frames make a quarter second at 60 frames per second. The peak is tracked along the
  // way because the scale is back at 1 by the end.
  for (int i = 0; i < 15; ++i) {
    Frames(1);
    peak = std::max(peak, icon->GetTransform().LocalScale().x);
  }
  EXPECT_NEAR(peak, 1.15f, 0.01f);
  EXPECT_NEAR(icon->GetTransform().LocalScale().x, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(icon->GetTransform().LocalScale().z, 1.0f);
  EXPECT_EQ(icon->AnchoredPosition, (Engine::Vector2{}));
}

}  // namespace
