#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "OffscreenScene.h"

namespace Engine {

// Found by argument-dependent lookup, so it lives in the enum's namespace.
void PrintTo(SdlSpritePath path, std::ostream* out) { *out << (path == SdlSpritePath::Batched ? "Batched" : "Copies"); }

namespace SdlTest {
namespace {

// Every drawing behaviour holds on both sprite paths; the software renderer picks copies by itself.
class SdlRenderTest : public ::testing::TestWithParam<SdlSpritePath> {
 protected:
  SdlRenderTest() : view(GetParam()) {}
  void SetUp() override { ASSERT_NE(view.backend, nullptr); }

  OffscreenScene view;
};

TEST_P(SdlRenderTest, SpriteLandsWhereTheCameraMapsIt) {
  struct Case {
    Vector3 Camera;
    float OrthographicSize;
    Vector3 Sprite;
  };
  const Sprite* red = view.MakeSprite(SolidTexture(8, 8, RedPixel));  // one world unit square
  SpriteRenderer* renderer = view.AddSprite(red, {});
  for (const Case& c : {Case{{0, 0, 0}, 6.0f, {0, 0, 0}}, Case{{1, 1, -10}, 6.0f, {3, 2, 0}},
                        Case{{-2, 3, 0}, 3.0f, {-4, 1.5f, 0}}}) {
    SCOPED_TRACE(::testing::Message() << "sprite at " << c.Sprite.x << ", " << c.Sprite.y << ", size " << c.OrthographicSize);
    view.CameraComponent->GetTransform().SetPosition(c.Camera);
    view.CameraComponent->OrthographicSize = c.OrthographicSize;
    renderer->GetTransform().SetPosition(c.Sprite);
    const auto frame = view.Render();
    const Vector3 centre = view.CameraComponent->WorldToScreenPoint(c.Sprite);
    const int x = static_cast<int>(centre.x);
    const int y = OffscreenScene::Height - 1 - static_cast<int>(centre.y);
    const int half = static_cast<int>(OffscreenScene::Height / (4.0f * c.OrthographicSize));  // half a unit in pixels
    EXPECT_THAT(PixelAt(*frame, x, y), NearColor(RedPixel));
    EXPECT_THAT(PixelAt(*frame, x - half + 2, y - half + 2), NearColor(RedPixel));
    EXPECT_THAT(PixelAt(*frame, x + half - 2, y + half - 2), NearColor(RedPixel));
    EXPECT_THAT(PixelAt(*frame, x - half - 2, y), NearColor(Black));
    EXPECT_THAT(PixelAt(*frame, x + half + 2, y), NearColor(Black));
    EXPECT_THAT(PixelAt(*frame, x, y - half - 2), NearColor(Black));
    EXPECT_THAT(PixelAt(*frame, x, y + half + 2), NearColor(Black));
  }
}

TEST_P(SdlRenderTest, LayerThenOrderThenCreationDecideOverlap) {
  struct Case {
    int RedLayer, RedOrder, BlueLayer, BlueOrder;
    Rgba Expected;
  };
  SpriteRenderer* red = view.AddSprite(view.MakeSprite(SolidTexture(8, 8, RedPixel)), {0, 0, 0});
  SpriteRenderer* blue = view.AddSprite(view.MakeSprite(SolidTexture(8, 8, BluePixel)), {0.5f, 0, 0});
  for (const Case& c : {Case{0, 1, 0, 0, RedPixel}, Case{0, 0, 0, 1, BluePixel}, Case{0, 3, 0, 3, BluePixel},
                        Case{1, 0, 0, 5, RedPixel}, Case{0, 5, 1, -5, BluePixel}}) {
    SCOPED_TRACE(::testing::Message() << "red " << c.RedLayer << "/" << c.RedOrder << ", blue " << c.BlueLayer << "/" << c.BlueOrder);
    red->SortingLayer = c.RedLayer;
    red->SortingOrder = c.RedOrder;
    blue->SortingLayer = c.BlueLayer;
    blue->SortingOrder = c.BlueOrder;
    const auto frame = view.Render();
    EXPECT_THAT(view.At(*frame, {0.25f, 0}), NearColor(c.Expected));
    EXPECT_THAT(view.At(*frame, {-0.25f, 0}), NearColor(RedPixel));
    EXPECT_THAT(view.At(*frame, {0.75f, 0}), NearColor(BluePixel));
  }
}

TEST_P(SdlRenderTest, TintAndAlphaModulateTheTexture) {
  struct Case {
    const char* Name;
    Rgba Texel;
    Color Tint;
    bool OverBlue;
    Rgba Expected;
  };
  view.AddSprite(view.MakeSprite(SolidTexture(8, 8, BluePixel)), {3, 0, 0});
  for (const Case& c : {Case{"colour", WhitePixel, {0, 1, 0, 1}, false, GreenPixel},
                        Case{"texture times tint", RedPixel, {0.5f, 1, 1, 1}, false, {128, 0, 0}},
                        Case{"half alpha over black", WhitePixel, {1, 0, 0, 0.5f}, false, {128, 0, 0}},
                        Case{"quarter alpha over blue", WhitePixel, {1, 1, 1, 0.25f}, true, {64, 64, 255}},
                        Case{"texture alpha", {255, 255, 255, 128}, Color::White(), false, {128, 128, 128}}}) {
    SCOPED_TRACE(c.Name);
    const Vector3 at{c.OverBlue ? 3.0f : -3.0f, 0, 0};
    SpriteRenderer* sprite = view.AddSprite(view.MakeSprite(SolidTexture(8, 8, c.Texel)), at, c.Tint, 1);
    const auto frame = view.Render();
    EXPECT_THAT(view.At(*frame, at.XY()), NearColor(c.Expected));
    sprite->SetEnabled(false);
  }
}

TEST_P(SdlRenderTest, RotationAndMirroringTurnTheSpriteAboutItsPivot) {
  struct Case {
    float Rotation;
    Vector2 Scale;
    Vector2 Along;  // world direction from the pivot to the sprite's far end
  };
  // Four units long, one high, pivot at the left end; red near the pivot, green far from it.
  const Sprite* bar = view.MakeSprite(SplitTexture(32, 8, RedPixel, GreenPixel), {0.0f, 0.5f});
  SpriteRenderer* renderer = view.AddSprite(bar, {});
  for (const Case& c : {Case{0, {1, 1}, {1, 0}}, Case{90, {1, 1}, {0, 1}}, Case{-90, {1, 1}, {0, -1}},
                        Case{180, {1, 1}, {-1, 0}}, Case{0, {-1, 1}, {-1, 0}}, Case{90, {-1, 1}, {0, -1}},
                        Case{0, {1, -1}, {1, 0}}, Case{30, {1, 1}, {0.8660254f, 0.5f}}, Case{270, {-1, 1}, {0, 1}}}) {
    SCOPED_TRACE(::testing::Message() << "rotation " << c.Rotation << ", scale " << c.Scale.x << ", " << c.Scale.y);
    renderer->GetTransform().SetRotation(c.Rotation);
    renderer->GetTransform().SetLocalScale({c.Scale.x, c.Scale.y, 1});
    const auto frame = view.Render();
    const Vector2 across{-c.Along.y, c.Along.x};
    EXPECT_THAT(view.At(*frame, c.Along * 1.0f), NearColor(RedPixel));
    EXPECT_THAT(view.At(*frame, c.Along * 3.0f), NearColor(GreenPixel));
    EXPECT_THAT(view.At(*frame, c.Along * -1.0f), NearColor(Black));
    EXPECT_THAT(view.At(*frame, across * 2.0f), NearColor(Black));
    EXPECT_THAT(view.At(*frame, c.Along * 2.0f + across * 0.8f), NearColor(Black));
  }
}

TEST_P(SdlRenderTest, TiledSpriteRepeatsFromItsCornerAndCutsTheLastTiles) {
  // One-unit tiles: red on the left half, green on the right, the top quarter blue. The box is
  // 4.5 x 1.5 around the origin, so the fifth column keeps only its left half and the second row
  // only its bottom half (no blue).
  auto texture = SplitTexture(8, 8, RedPixel, GreenPixel);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 8; ++x) texture->SetPixel(x, y, 0, 0, 255, 255);
  }
  texture->MarkChanged();
  SpriteRenderer* floor = view.AddSprite(view.MakeSprite(texture), {});
  floor->DrawMode = SpriteDrawMode::Tiled;
  floor->Size = {4.5f, 1.5f};
  const auto frame = view.Render();
  for (int column = 0; column < 5; ++column) {
    SCOPED_TRACE(column);
    const float left = -2.25f + static_cast<float>(column);
    for (const float y : {-0.5f, 0.5f, 0.7f}) {
      EXPECT_THAT(view.At(*frame, {left + 0.25f, y}), NearColor(RedPixel)) << y;
      if (column < 4) {
        EXPECT_THAT(view.At(*frame, {left + 0.75f, y}), NearColor(GreenPixel)) << y;
      }
    }
    EXPECT_THAT(view.At(*frame, {left + 0.25f, 0.12f}), NearColor(BluePixel));
  }
  EXPECT_THAT(view.At(*frame, {2.45f, 0}), NearColor(Black));
  EXPECT_THAT(view.At(*frame, {0.1f, 0.85f}), NearColor(Black));
  // Batched, the tiles go in one call; as copies (the software renderer's), one copy a tile.
  EXPECT_EQ(view.backend->LastFrameStats().DrawCalls, GetParam() == SdlSpritePath::Batched ? 1 : 5 * 2);
}

TEST_P(SdlRenderTest, ArenaFloorCoversTheViewAndOnlyTheFloor) {
  SpriteRenderer* floor = view.AddSprite(view.MakeSprite(SolidTexture(8, 8, GreenPixel)), {50, 50, 0});
  floor->DrawMode = SpriteDrawMode::Tiled;
  floor->Size = {100, 100};
  floor->GetTransform().SetLocalScale({1.5f, 1.5f, 1});  // 150 x 150 around the arena's centre

  view.CameraComponent->GetTransform().SetPosition({50, 50, 0});
  auto frame = view.Render();
  for (int y = 0; y < OffscreenScene::Height; y += 7) {
    for (int x = 0; x < OffscreenScene::Width; x += 7) ASSERT_THAT(PixelAt(*frame, x, y), NearColor(GreenPixel)) << x << ", " << y;
  }
  // Batched, one call; as copies, one a tile shown: tiles of 1.5 units over a view of 16 x 12
  // units, cut at both ends, make 12 columns of 8.
  EXPECT_EQ(view.backend->LastFrameStats().DrawCalls, GetParam() == SdlSpritePath::Batched ? 1 : 12 * 8);
  EXPECT_EQ(view.backend->LastFrameStats().Sprites, 1);

  // At the floor's bottom-left corner (-25, -25) only the upper right quarter of the view is floor;
  // the rest shows the background, not what the frame before left there.
  view.CameraComponent->GetTransform().SetPosition({-25, -25, 0});
  frame = view.Render();
  EXPECT_THAT(view.At(*frame, {-24, -24}), NearColor(GreenPixel));
  EXPECT_THAT(view.At(*frame, {-26, -24}), NearColor(Black));
  EXPECT_THAT(view.At(*frame, {-24, -26}), NearColor(Black));
}

TEST_P(SdlRenderTest, TiledFloorAtAFractionalTileSizeLeavesNoSeam) {
  // Tiles of 4.4 pixels, and of 7.3 with the view shifted by a fraction of a pixel: the tile edges
  // fall between pixels, and neighbouring tiles must still meet without a background row or column.
  SpriteRenderer* floor = view.AddSprite(view.MakeSprite(SolidTexture(8, 8, GreenPixel)), {});
  floor->DrawMode = SpriteDrawMode::Tiled;
  floor->Size = {60, 60};
  for (const float scale : {0.44f, 0.73f}) {
    SCOPED_TRACE(scale);
    floor->GetTransform().SetLocalScale({scale, scale, 1});
    view.CameraComponent->GetTransform().SetPosition({0.037f, -0.061f, 0});
    const auto frame = view.Render();
    for (int y = 0; y < OffscreenScene::Height; ++y) {
      for (int x = 0; x < OffscreenScene::Width; ++x) ASSERT_THAT(PixelAt(*frame, x, y), NearColor(GreenPixel)) << x << ", " << y;
    }
  }
}

TEST_P(SdlRenderTest, SlicedSpriteKeepsItsBordersAndStretchesTheCentre) {
  // An 8 x 8 texture with a 2-texel red frame around green: borders of 0.25 units, 2.5 pixels.
  auto texture = SolidTexture(8, 8, RedPixel);
  for (int y = 2; y < 6; ++y) {
    for (int x = 2; x < 6; ++x) texture->SetPixel(x, y, 0, 255, 0, 255);
  }
  texture->MarkChanged();
  SpriteRenderer* panel = view.AddSprite(view.MakeSprite(texture, {0.5f, 0.5f}, {2, 2, 2, 2}), {});
  panel->DrawMode = SpriteDrawMode::Sliced;
  panel->Size = {6, 4};  // pixels 50..110 across, 40..80 down
  const auto frame = view.Render();

  EXPECT_THAT(PixelAt(*frame, 51, 60), NearColor(RedPixel));
  EXPECT_THAT(PixelAt(*frame, 108, 60), NearColor(RedPixel));
  EXPECT_THAT(PixelAt(*frame, 80, 41), NearColor(RedPixel));
  EXPECT_THAT(PixelAt(*frame, 80, 78), NearColor(RedPixel));
  EXPECT_THAT(PixelAt(*frame, 51, 41), NearColor(RedPixel));
  EXPECT_THAT(PixelAt(*frame, 54, 60), NearColor(GreenPixel));
  EXPECT_THAT(PixelAt(*frame, 105, 75), NearColor(GreenPixel));
  EXPECT_THAT(PixelAt(*frame, 80, 60), NearColor(GreenPixel));
  EXPECT_THAT(PixelAt(*frame, 48, 60), NearColor(Black));
}

INSTANTIATE_TEST_SUITE_P(Paths, SdlRenderTest, ::testing::Values(SdlSpritePath::Batched, SdlSpritePath::Copies),
                         [](const ::testing::TestParamInfo<SdlSpritePath>& info) { return ::testing::PrintToString(info.param); });

}  // namespace
}  // namespace SdlTest
}  // namespace Engine
