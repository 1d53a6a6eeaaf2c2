#include "UI/FloatingButton.h"

#include "LayoutFixture.h"
#include "engine/core/Time.h"

namespace {

using UI::FloatingButton;

// A landscape panel over the whole canvas (1280 x 720: 1066.7 x 600 units) with one floating
// button of 100 x 60.
class FloatingButtonTest : public LayoutFixture {
 protected:
  FloatingButtonTest() {
    Screen(1280, 720);
    panel = AddRect("Panel", {1066.667f, 600.0f});
    button = AddRect("Gift", {100, 60}, {0, 0}, &panel->GetGameObject());
    floating = button->GetGameObject().AddComponent<FloatingButton>();
  }

  Engine::RectTransform* panel = nullptr;
  Engine::RectTransform* button = nullptr;
  FloatingButton* floating = nullptr;
};

TEST_F(FloatingButtonTest, SpotsStayInsideTheSafeMarginsAndClearOfSiblings) {
  Engine::RectTransform* blocker = AddRect("Title", {400, 200}, {-200, 100}, &panel->GetGameObject());
  AddRect("Backdrop", {1066.667f, 600.0f}, {}, &panel->GetGameObject());  // covers all, blocks nothing
  for (int i = 0; i < 50; ++i) {
    const Engine::Vector2 spot = floating->PickSpot({0, 0});
    ASSERT_NE(spot, (Engine::Vector2{0, 0}));
    EXPECT_GE(spot.x, -533.333f + 20.0f + 50.0f - 1e-3f);
    EXPECT_LE(spot.x, 533.333f - 20.0f - 50.0f + 1e-3f);
    EXPECT_GE(spot.y, -300.0f + 70.0f + 30.0f - 1e-3f);
    EXPECT_LE(spot.y, 300.0f - 20.0f - 30.0f + 1e-3f);
    // The padded button (12 clearance plus the 6-unit bob) stays off the title.
    const float left = spot.x - 50.0f - 12.0f, bottom = spot.y - 30.0f - 12.0f;
    const bool overlaps = left < -200.0f + 200.0f && -400.0f < left + 100.0f + 36.0f && bottom < 200.0f &&
                          0.0f < bottom + 60.0f + 36.0f;
    EXPECT_FALSE(overlaps) << spot.x << "," << spot.y;
  }
  EXPECT_TRUE(blocker->GetGameObject().ActiveSelf());
}

TEST_F(FloatingButtonTest, ACrowdedPanelKeepsTheButtonWhereItIs) {
  // Four tiles leave no room anywhere; each is too small to count as a backdrop.
  for (float x : {-267.0f, 267.0f}) {
    for (float y : {-150.0f, 150.0f}) AddRect("Tile", {534.0f, 300.0f}, {x, y}, &panel->GetGameObject());
  }
  EXPECT_EQ(floating->PickSpot({12, 34}), (Engine::Vector2{12, 34}));
  // A safe area too small for the button leaves it in place as well.
  Screen(1280, 720, {600, 300, 60, 60});
  EXPECT_EQ(floating->PickSpot({5, 6}), (Engine::Vector2{5, 6}));
}

TEST_F(FloatingButtonTest, RestsThenGlidesOnUnscaledTime) {
  Engine::Time::SetTimeScale(0.0f);
  Frames(1);
  const Engine::Vector2 first = button->AnchoredPosition;
  Frames(60 * 3);  // at most 2.5 s of rest
  Frames(60 * 5);  // and at most 4.5 s of gliding
  EXPECT_GT(Engine::Vector2::Distance(button->AnchoredPosition, first), 100.0f);
  EXPECT_LE(std::abs(button->GetTransform().LocalRotation()), 6.0f + 1e-4f);
}

}  // namespace
