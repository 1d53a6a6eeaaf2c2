/*
 * Checks that FullScreenRect centres its rect and sizes it to the canvas, and does so again after
 * the screen changes shape.
 */
#include "UI/FullScreenRect.h"

#include "LayoutFixture.h"

namespace {

class FullScreenRectTest : public LayoutFixture {};

TEST_F(FullScreenRectTest, CoversTheCanvasInEveryShape) {
  Engine::RectTransform* rect = AddRect("Backdrop", {10, 10}, {40, 40});
  // Corner anchors and the offset of 40 give the component something to replace within one frame.
  rect->SetAnchors({0, 0}, {0, 0});
  auto* full = rect->GetGameObject().AddComponent<UI::FullScreenRect>();
  Frames(1);
  EXPECT_EQ(rect->AnchorMin, (Engine::Vector2{0.5f, 0.5f}));
  EXPECT_EQ(rect->AnchoredPosition, (Engine::Vector2{}));
  EXPECT_NEAR(rect->SizeDelta.x, 1066.667f, 1e-2f);
  EXPECT_NEAR(rect->SizeDelta.y, 600.0f, 1e-3f);

  Screen(1080, 2340);
  Frames(1);
  EXPECT_NEAR(rect->SizeDelta.x, 600.0f, 1e-3f);
  EXPECT_NEAR(rect->SizeDelta.y, 1300.0f, 1e-2f);
  EXPECT_EQ(full->applied, rect->SizeDelta);
}

}  // namespace
