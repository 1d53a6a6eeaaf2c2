/*
 * Builds small UI scenes and checks the draw list made from them: which commands come out, in what
 * order, and at which pixel positions and alphas. The fixture sets the screen and the text
 * measurer, then creates a scaled canvas. A test hangs objects under it, calls Build and reads
 * commands, vertices and text runs back from the same list. The last test leaves the list out and
 * asks the Text component for its sizes directly.
 */
#include "engine/ui/UiDrawList.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/MonospaceTextMeasurer.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {

constexpr float Tolerance = 1e-3f;

// A 1600 x 1200 screen with an 800 x 600 reference: two pixels per canvas unit.
class UiDrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set(1600, 1200, 96.0f);
    // The expected positions and sizes below are worked out by hand from this measurer's fixed
    // glyph width, 5.5 units at font size 10, so another measurer would break them.
    TextMeasurer::Install(std::make_shared<MonospaceTextMeasurer>());
    canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
  }

  Scene scene;
  GameObject* canvas = nullptr;
  UiDrawList list;
};

TEST_F(UiDrawListTest, DrawsImagesAndTextInHierarchyOrderInPixels) {
  GameObject* panel = scene.CreateObject("Panel", canvas);
  auto* image = panel->AddComponent<Image>();
  image->Tint = {1, 0, 0, 1};
  panel->GetComponent<RectTransform>()->SizeDelta = {100, 50};
  panel->AddComponent<CanvasGroup>()->Alpha = 0.5f;
  GameObject* label = scene.CreateObject("Label", panel);
  auto* text = label->AddComponent<Text>();
  text->SetText("hi");
  text->FontSize = 10;
  text->Alignment = TextAnchor::MiddleCenter;
  label->AddComponent<Outline>()->EffectColor = {0, 0, 0, 1};
  label->GetComponent<RectTransform>()->SizeDelta = {100, 100};

  list.Build(scene);
  ASSERT_EQ(list.Commands().size(), 2u);
  EXPECT_EQ(list.Commands()[0].Kind, UiDrawKind::Mesh);
  EXPECT_EQ(list.Commands()[1].Kind, UiDrawKind::Text);
  const UiVertex& corner = list.Vertices()[0];
  // The panel is 100 x 50 units, or 200 x 100 pixels, centred at (800, 600). Its first vertex is
  // the lower left corner, (700, 550), as y grows upwards.
  EXPECT_NEAR(corner.Position.x, 800 - 100, Tolerance);
  EXPECT_NEAR(corner.Position.y, 600 - 50, Tolerance);
  EXPECT_NEAR(corner.Tint.a, 0.5f, Tolerance);

  // Four outline copies, then the text itself, all at the group's alpha.
  ASSERT_EQ(list.TextRuns().size(), 5u);
  const UiTextRun& main = list.TextRuns()[4];
  EXPECT_EQ(list.TextOf(main), "hi");
  EXPECT_NEAR(main.Baseline.x, 800 + 2 * (-50 + (100 - 11) / 2.0f), Tolerance);
  EXPECT_NEAR(main.Baseline.y, 600 + 2 * (50 - (100 - 12) / 2.0f - 9.5f), Tolerance);
  EXPECT_NEAR(main.PixelSize, 20, Tolerance);
  EXPECT_NEAR(main.Tint.a, 0.5f, Tolerance);
  const UiTextRun& outline = list.TextRuns()[0];
  EXPECT_NEAR(outline.Baseline.x - main.Baseline.x, 2, Tolerance);
  EXPECT_NEAR(outline.Baseline.y - main.Baseline.y, -2, Tolerance);
  EXPECT_NEAR(outline.Tint.r, 0, Tolerance);

  // Rebuilding reuses the buffers and gives the same list.
  list.Build(scene);
  // Still five runs and four vertices, not twice as many: Build replaces the previous content
  // instead of adding to it.
  EXPECT_EQ(list.TextRuns().size(), 5u);
  EXPECT_EQ(list.Vertices().size(), 4u);
}

TEST_F(UiDrawListTest, SkipsHiddenAndTransparentAndClipsToMasks) {
  GameObject* viewport = scene.CreateObject("Viewport", canvas);
  viewport->AddComponent<RectTransform>()->SizeDelta = {50, 50};
  viewport->AddComponent<RectMask>();
  scene.CreateObject("Inside", viewport)->AddComponent<Image>();
  GameObject* hidden = scene.CreateObject("Hidden", canvas);
  hidden->AddComponent<Image>();
  hidden->SetActive(false);
  GameObject* faded = scene.CreateObject("Faded", canvas);
  faded->AddComponent<Image>();
  faded->AddComponent<CanvasGroup>()->Alpha = 0.0f;

  list.Build(scene);
  // What remains is the image inside the viewport. The viewport has a mask but no graphic, one
  // object is inactive, and a group alpha of zero drops the other.
  ASSERT_EQ(list.Commands().size(), 1u);
  const UiDrawCommand& command = list.Commands()[0];
  EXPECT_TRUE(command.HasClip);
  EXPECT_NEAR(command.Clip.x, 800 - 50, Tolerance);
  EXPECT_NEAR(command.Clip.width, 100, Tolerance);
  EXPECT_EQ(command.IndexCount, 6u);
}

TEST_F(UiDrawListTest, HigherSortingCanvasesDrawLater) {
  GameObject* overlay = scene.CreateObject("Overlay");
  overlay->AddComponent<Canvas>()->SortingOrder = 5;
  overlay->AddComponent<Image>()->Tint = {0, 0, 1, 1};
  canvas->AddComponent<Image>()->Tint = {0, 1, 0, 1};
  list.Build(scene);
  ASSERT_EQ(list.Vertices().size(), 8u);
  // Vertices 0 to 3 are the green quad of the fixture's canvas, and 4 to 7 the blue one of the
  // canvas with order 5.
  EXPECT_NEAR(list.Vertices()[0].Tint.g, 1, Tolerance);
  EXPECT_NEAR(list.Vertices()[4].Tint.b, 1, Tolerance);
}

TEST_F(UiDrawListTest, TextPreferredSizesAndCachedLayout) {
  GameObject* label = scene.CreateObject("Label", canvas);
  auto* text = label->AddComponent<Text>();
  text->FontSize = 10;
  text->SetText("ab\nabcd");
  label->GetComponent<RectTransform>()->SizeDelta = {100, 10};
  // The longer line counts: four glyphs of 5.5 make 22. Two lines of 12 make the height of 24.
  EXPECT_NEAR(text->PreferredWidth(), 22, Tolerance);
  EXPECT_NEAR(text->PreferredHeight(), 24, Tolerance);
  // The preferred height wraps at the rectangle's width: "abcd" needs two lines of 11.
  label->GetComponent<RectTransform>()->SizeDelta = {12, 10};
  // Width 12 holds two glyphs, so the lines are "ab", "ab" and "cd": 3 x 12 = 36.
  EXPECT_NEAR(text->PreferredHeight(), 36, Tolerance);
  // The drawn layout follows a text change.
  label->GetComponent<RectTransform>()->SizeDelta = {100, 100};
  EXPECT_EQ(text->Layout().LineCount(), 2);
  text->SetText("one line");
  EXPECT_EQ(text->Layout().LineCount(), 1);
}

}  // namespace
}  // namespace Engine
