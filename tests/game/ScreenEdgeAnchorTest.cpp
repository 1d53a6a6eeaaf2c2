#include "UI/ScreenEdgeAnchor.h"

#include "LayoutFixture.h"

namespace {

using UI::OrientationController;
using UI::ScreenEdgeAnchor;

class ScreenEdgeAnchorTest : public LayoutFixture {
 protected:
  ScreenEdgeAnchor* Anchor(Engine::Vector2 size, int offsetX, int offsetY, Engine::Vector2 at = {}) {
    Engine::RectTransform* rect = AddRect("Anchored", size, at);
    auto* anchor = rect->GetGameObject().AddComponent<ScreenEdgeAnchor>();
    anchor->edgeOffsetX = offsetX;
    anchor->edgeOffsetY = offsetY;
    anchor->Reapply();
    return anchor;
  }
  static Engine::Vector2 At(const ScreenEdgeAnchor* anchor) {
    return anchor->GetGameObject().GetComponent<Engine::RectTransform>()->AnchoredPosition;
  }
};

TEST_F(ScreenEdgeAnchorTest, OffsetsCountFromTheSafeAreaEdges) {
  Screen(2400, 1080);  // half size (666.67, 300), k = 600 / 1080
  const float halfX = 2400.0f * 300.0f / 1080.0f;
  struct Case {
    int X, Y;
    float ExpectX, ExpectY;
  };
  const Case cases[] = {
      {-110, 0, halfX - 110.0f, 50.0f},  // 0 leaves y where it was
      {110, 0, -halfX + 110.0f, 50.0f},
      {0, -40, 20.0f, 300.0f - 40.0f},
      {0, 60, 20.0f, -300.0f + 60.0f},
  };
  for (const Case& c : cases) {
    const ScreenEdgeAnchor* anchor = Anchor({100, 100}, c.X, c.Y, {20, 50});
    EXPECT_NEAR(At(anchor).x, c.ExpectX, 1e-3f) << c.X << "," << c.Y;
    EXPECT_NEAR(At(anchor).y, c.ExpectY, 1e-3f) << c.X << "," << c.Y;
  }
}

TEST_F(ScreenEdgeAnchorTest, ANotchMovesTheAnchorAndTheFrameLoopNoticesIt) {
  Screen(2400, 1080);
  ScreenEdgeAnchor* right = Anchor({100, 100}, -110, 0);
  ScreenEdgeAnchor* left = Anchor({100, 100}, 110, 0);
  Frames(1);
  const float halfX = 2400.0f * 300.0f / 1080.0f;
  EXPECT_NEAR(At(right).x, halfX - 110.0f, 1e-3f);
  // A 90-pixel cut-out on each side: 50 canvas units.
  Screen(2400, 1080, {90, 0, 2220, 1080});
  Frames(1);
  EXPECT_NEAR(At(right).x, halfX - 50.0f - 110.0f, 1e-3f);
  EXPECT_NEAR(At(left).x, -halfX + 50.0f + 110.0f, 1e-3f);
}

TEST_F(ScreenEdgeAnchorTest, LimitsKeepAnchorsApartOnNarrowScreens) {
  Screen(1280, 720);
  ScreenEdgeAnchor* anchor = Anchor({100, 100}, 110, 0);
  anchor->minX = -200;
  anchor->Reapply();
  EXPECT_FLOAT_EQ(At(anchor).x, -200.0f);
  ScreenEdgeAnchor* other = Anchor({100, 100}, -110, 0);
  other->maxX = 250;
  other->Reapply();
  EXPECT_FLOAT_EQ(At(other).x, 250.0f);
}

TEST_F(ScreenEdgeAnchorTest, BottomAnchorsClearTheBanner) {
  bool banner = false;
  UI::OrientationController::BannerSpaceSource = [&] { return banner; };
  Screen(2400, 1080, {}, 160.0f);  // banner 320 x 50 dp = 177.8 x 27.8 units
  const float k = 600.0f / 1080.0f;
  const float bannerHeight = 50.0f * k;
  ScreenEdgeAnchor* centre = Anchor({100, 40}, 0, 20, {0, 0});
  ScreenEdgeAnchor* corner = Anchor({100, 40}, 110, 20);
  Frames(1);
  EXPECT_NEAR(At(centre).y, -300.0f + 20.0f, 1e-3f);

  banner = true;
  Frames(1);
  // Lifted until its bottom edge is 10 units above the banner.
  EXPECT_NEAR(At(centre).y - 20.0f, -300.0f + bannerHeight + 10.0f, 1e-3f);
  EXPECT_NEAR(At(corner).y, -300.0f + 20.0f, 1e-3f);  // far from the centre: not lifted

  // In portrait the banner spans the width, so the corner is lifted too.
  Screen(1080, 2340, {}, 160.0f);
  Frames(1);
  const float halfY = 650.0f;
  const float portraitBanner = 50.0f * (1300.0f / 2340.0f);
  EXPECT_NEAR(At(corner).y - 20.0f, -halfY + portraitBanner + 10.0f, 1e-3f);

  // The lift never exceeds the banner's height plus the gap, and an element already clear of it
  // stays.
  ScreenEdgeAnchor* low = Anchor({100, 400}, 0, 1, {0, 0});
  EXPECT_NEAR(At(low).y, -halfY + 1.0f + portraitBanner + 10.0f, 1e-3f);
  ScreenEdgeAnchor* high = Anchor({100, 40}, 0, 200, {0, 0});
  EXPECT_NEAR(At(high).y, -halfY + 200.0f, 1e-3f);
}

}  // namespace
