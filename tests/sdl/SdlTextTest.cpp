/*
 * Renders text through an SDL backend into an offscreen frame and checks what comes out. The tests
 * put text into the fixture's scene and render it; those about looks pass a range of columns to
 * InkIn and check its counts and box instead of comparing whole images. Two tests also read the
 * backend's statistics, which describe the last frame, so they have to follow a Render.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "OffscreenScene.h"

namespace Engine::SdlTest {
namespace {

// The lit pixels of a frame: how many lean to each primary, and the box around them all.
struct Ink {
  int Red = 0;
  int Green = 0;
  int Blue = 0;
  int Brightest = 0;
  // The box starts inside out, so the first lit pixel sets all four sides. With no lit pixel
  // Height is negative, which no size check accepts.
  int Left = INT_MAX, Right = -1, Top = INT_MAX, Bottom = -1;

  int Height() const { return Bottom - Top + 1; }
  float CentreX() const { return (static_cast<float>(Left) + static_cast<float>(Right)) / 2.0f; }
};

// Scans the columns from fromX up to but not including toX. A pixel is lit when its strongest
// channel is at least 96, and counts for a primary only if the other two are below 64: (200, 0,
// 90) widens the box but adds to no colour, and so does white.
Ink InkIn(const Texture& frame, int fromX, int toX) {
  Ink ink;
  for (int y = 0; y < frame.Height(); ++y) {
    for (int x = fromX; x < toX; ++x) {
      const Rgba c = PixelAt(frame, x, y);
      const int brightest = std::max({c.r, c.g, c.b});
      if (brightest < 96) continue;
      ink.Brightest = std::max(ink.Brightest, brightest);
      if (c.r == brightest && c.g < 64 && c.b < 64) ++ink.Red;
      if (c.g == brightest && c.r < 64 && c.b < 64) ++ink.Green;
      if (c.b == brightest && c.r < 64 && c.g < 64) ++ink.Blue;
      ink.Left = std::min(ink.Left, x);
      ink.Right = std::max(ink.Right, x);
      ink.Top = std::min(ink.Top, y);
      ink.Bottom = std::max(ink.Bottom, y);
    }
  }
  return ink;
}

class SdlTextTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so the body never starts with a null
  // backend.
  void SetUp() override { ASSERT_NE(view.backend, nullptr); }
  OffscreenScene view;
};

TEST_F(SdlTextTest, ColourTagsColourTheirRuns) {
  view.AddText("<color=#FF0000>MMM</color><color=#0000FF>MMM</color>", {}, 0.08f);
  const auto frame = view.Render();
  // Both runs are equally wide, so in centred text the colours meet at the middle column.
  const Ink left = InkIn(*frame, 0, OffscreenScene::Width / 2);
  const Ink right = InkIn(*frame, OffscreenScene::Width / 2, OffscreenScene::Width);
  EXPECT_GT(left.Red, 100);
  EXPECT_EQ(left.Blue, 0);
  EXPECT_GT(right.Blue, 100);
  EXPECT_EQ(right.Red, 0);
}

TEST_F(SdlTextTest, UntaggedTextTakesTheMeshTintAndAlpha) {
  TextMesh* text = view.AddText("MMM", {}, 0.08f);
  text->Tint = {0, 1, 0, 1};
  auto frame = view.Render();
  Ink ink = InkIn(*frame, 0, OffscreenScene::Width);
  EXPECT_GT(ink.Green, 100);
  EXPECT_EQ(ink.Red + ink.Blue, 0);
  EXPECT_GE(ink.Brightest, 250);

  text->Tint = {0, 1, 0, 0.5f};
  frame = view.Render();
  ink = InkIn(*frame, 0, OffscreenScene::Width);
  // Half of 255 is about 128, still above InkIn's threshold of 96. An alpha below about 0.38 would
  // read as no ink at all.
  EXPECT_NEAR(ink.Brightest, 128, 3);
}

TEST_F(SdlTextTest, LineHeightIsCharacterSizeTimesFontSizeTimesScale) {
  // A capital H is about 0.63 of DejaVu Sans's line height.
  struct Case {
    float CharacterSize;
    int FontSize;
    float Scale;
    float LinePixels;
  };
  TextMesh* text = view.AddText("H", {1, -1, 0}, 0.0f);
  // One text serves all cases, so each case sets all three values. 0.1 x 32 x 1 and 0.05 x 32 x 2
  // are both 3.2 and must both give 32 pixels.
  for (const Case& c : {Case{0.1f, 32, 1.0f, 32.0f}, Case{0.05f, 32, 2.0f, 32.0f}, Case{0.1f, 16, 1.0f, 16.0f},
                        Case{0.1f, 64, 1.0f, 64.0f}}) {
    SCOPED_TRACE(::testing::Message() << c.CharacterSize << " x " << c.FontSize << " x " << c.Scale);
    text->CharacterSize = c.CharacterSize;
    text->FontSize = c.FontSize;
    text->GetTransform().SetLocalScale({c.Scale, c.Scale, 1});
    const auto frame = view.Render();
    const Ink ink = InkIn(*frame, 0, OffscreenScene::Width);
    // For a 32 pixel line this accepts 20.16 give or take 2.92, so a letter of half or double the
    // size fails.
    EXPECT_NEAR(ink.Height(), 0.63f * c.LinePixels, 0.06f * c.LinePixels + 1.0f);
    EXPECT_NEAR(ink.CentreX(), 90.0f, 2.0f);  // centred on x = 1
  }
}

TEST_F(SdlTextTest, TextIsRasterisedOnceUntilItChanges) {
  struct Step {
    const char* Name;
    void (*Change)(TextMesh&);
    int Rasterised;
  };
  TextMesh* text = view.AddText("Player", {}, 0.05f);
  // The steps build on each other, so their order matters. Alpha alone must not cause new
  // rasterising, while text, colour and size must. The last step restores the first frame's text,
  // colour and size and expects 0, so that first result has to be kept through the frames between.
  for (const Step& step : {Step{"first frame", [](TextMesh&) {}, 1}, Step{"unchanged", [](TextMesh&) {}, 0},
                           Step{"fading", [](TextMesh& t) { t.Tint.a = 0.3f; }, 0},
                           Step{"new text", [](TextMesh& t) { t.SetText("Player 2"); }, 1},
                           Step{"new colour", [](TextMesh& t) { t.Tint = {1, 0, 0, 1}; }, 1},
                           Step{"new size", [](TextMesh& t) { t.FontSize = 20; }, 1},
                           Step{"back to an earlier text", [](TextMesh& t) { t.SetText("Player"); t.Tint = Color::White(); t.FontSize = 32; }, 0}}) {
    SCOPED_TRACE(step.Name);
    step.Change(*text);
    view.Render();
    EXPECT_EQ(view.backend->LastFrameStats().TextsRasterised, step.Rasterised);
    EXPECT_EQ(view.backend->LastFrameStats().Texts, 1);
  }
}

TEST_F(SdlTextTest, MissingFontDrawsNoTextButTheRestOfTheFrame) {
  SdlBackend::Options options;
  options.Width = OffscreenScene::Width;
  options.Height = OffscreenScene::Height;
  options.Offscreen = true;
  options.FontFile = "/nonexistent/font.ttf";
  // Replaces the fixture's backend. Creating one with a font path that does not exist must still
  // succeed.
  view.backend = SdlBackend::Create(options);
  ASSERT_NE(view.backend, nullptr);
  view.AddText("MMM", {}, 0.08f);
  view.AddSprite(view.MakeSprite(SolidTexture(8, 8, RedPixel)), {-5, 0, 0});
  const auto frame = view.Render();
  // The sprite at x = -5 lies left of column 40, so any ink from there on could only be text.
  EXPECT_EQ(InkIn(*frame, 40, OffscreenScene::Width).Brightest, 0);
  EXPECT_THAT(view.At(*frame, {-5, 0}), NearColor(RedPixel));
  EXPECT_EQ(view.backend->LastFrameStats().Texts, 0);
}

}  // namespace
}  // namespace Engine::SdlTest
