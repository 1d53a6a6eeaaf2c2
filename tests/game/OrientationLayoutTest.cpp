/*
 * Checks that a rect swaps between two stored poses as the screen turns, and that a disabled
 * layout leaves it alone. The first landscape frame captures the built pose, later turns apply the
 * pose for the new shape, and a ScreenEdgeAnchor on the same object then places the rect from the
 * pose's edge offset.
 */
#include "UI/OrientationLayout.h"

#include "LayoutFixture.h"
#include "UI/ScreenEdgeAnchor.h"

namespace {

using UI::OrientationLayout;

class OrientationLayoutTest : public LayoutFixture {};

TEST_F(OrientationLayoutTest, EachOrientationHasItsOwnPose) {
  Engine::RectTransform* rect = AddRect("Logo", {400, 120}, {0, 200});
  rect->GetTransform().SetLocalScale({1.2f, 1.2f, 1.0f});
  auto* layout = rect->GetGameObject().AddComponent<OrientationLayout>();
  // Only the portrait pose is filled in by hand; its scale is left at zero on purpose.
  layout->portrait.anchoredPosition = {0, 420};
  layout->portrait.sizeDelta = {300, 90};
  auto* anchor = rect->GetGameObject().AddComponent<UI::ScreenEdgeAnchor>();
  anchor->edgeOffsetX = 0;
  layout->portrait.edgeOffsetX = -50;

  Frames(1);  // landscape: the built pose is kept as the landscape pose
  EXPECT_TRUE(layout->captured);
  EXPECT_EQ(layout->appliedMode, 0);
  EXPECT_EQ(rect->AnchoredPosition, (Engine::Vector2{0, 200}));
  EXPECT_FLOAT_EQ(rect->GetTransform().LocalScale().x, 1.2f);

  Screen(720, 1280);
  Frames(1);
  EXPECT_EQ(layout->appliedMode, 1);
  EXPECT_EQ(rect->SizeDelta, (Engine::Vector2{300, 90}));
  EXPECT_FLOAT_EQ(rect->AnchoredPosition.y, 420.0f);
  // Half of the 600-unit portrait width is 300, and the pose's offset of -50 moves the rect to
  // 250, overriding the x of 0 in anchoredPosition.
  EXPECT_FLOAT_EQ(rect->AnchoredPosition.x, 300.0f - 50.0f);  // the pose's edge offset, placed by the anchor
  EXPECT_FLOAT_EQ(rect->GetTransform().LocalScale().x, 1.0f);  // an all-zero pose scale means 1

  Screen(1280, 720);
  Frames(1);
  EXPECT_EQ(rect->AnchoredPosition, (Engine::Vector2{0, 200}));
  EXPECT_EQ(rect->SizeDelta, (Engine::Vector2{400, 120}));
  EXPECT_FLOAT_EQ(rect->GetTransform().LocalScale().x, 1.2f);
  // The offset belongs to the pose as well, so the portrait -50 must not linger on the anchor.
  EXPECT_EQ(anchor->edgeOffsetX, 0);
}

TEST_F(OrientationLayoutTest, ADisabledLayoutStopsListening) {
  Engine::RectTransform* rect = AddRect("Badge", {100, 100}, {10, 10});
  auto* layout = rect->GetGameObject().AddComponent<OrientationLayout>();
  layout->portrait.anchoredPosition = {99, 99};
  // Compared relative to this count because other objects may be listening to the shared event.
  const std::size_t listeners = UI::OrientationController::LayoutChanged.ListenerCount();
  layout->SetEnabled(false);
  EXPECT_EQ(UI::OrientationController::LayoutChanged.ListenerCount(), listeners - 1);
  Screen(720, 1280);
  // Raised by hand so that the event certainly fires while the layout is disabled.
  UI::OrientationController::LayoutChanged.Raise();
  Frames(1);
  EXPECT_EQ(rect->AnchoredPosition, (Engine::Vector2{10, 10}));
}

}  // namespace
