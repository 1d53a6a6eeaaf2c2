/*
 * Recomputes the settings page's layout by hand and compares it with what the component produces,
 * for portrait and landscape screens and for pages with and without header elements. A test adds
 * the optional elements, sets the screen and then opens the page, since the layout is made while
 * the page is active. The short side is 600 units, so positions run from -hy to hy around the
 * centre, and at 600 pixels and 160 dpi the pixel and dp figures can be used as they are.
 */
#include "UI/SettingsPageLayout.h"

#include <gtest/gtest.h>

#include "LayoutFixture.h"

namespace UI {
namespace {

// The settings page's elements on a canvas, laid out for emulated screens. The screens are chosen
// so the canvas half size is easy to reason about: the short side is always 600 units, and at
// 160 dpi a pixel is a canvas unit on a 600-pixel short side (the banner is then 50 units high).
class SettingsPageLayoutTest : public LayoutFixture {
 protected:
  // The page is deactivated before the component is added, so the references can be filled in
  // before a layout runs.
  SettingsPageLayoutTest() {
    page = AddRect("SettingsPage", {600, 600});
    page->GetGameObject().SetActive(false);
    layout = page->GetGameObject().AddComponent<SettingsPageLayout>();
    layout->pageTitle = Element("Title");
    layout->modesPanel = Element("ModesPanel");
    layout->orientationPanel = Element("OrientationPanel");
    layout->modeTitle = Element("ModeTitle");
    layout->orientationTitle = Element("OrientationTitle");
    layout->modeCards = {Element("Joystick"), Element("Swipe"), Element("Classic")};
    layout->orientationCards = {Element("Portrait"), Element("Landscape")};
    layout->boostHint = Element("BoostHint");
    layout->orientationHint = Element("OrientationHint");
    layout->divider = Element("Divider");
  }

  // Elements start as 10 x 10 at the centre, so the sizes and positions asserted later must come
  // from the layout.
  Engine::RectTransform* Element(const char* name) { return AddRect(name, {10, 10}, {}, &page->GetGameObject()); }
  // The presence of headers selects the layout: with them the separate titles and the divider are
  // hidden, without them the mode title stays visible. Call this before Open.
  void WithHeaders() {
    layout->modeHeader = Element("ModeHeader");
    layout->orientationHeader = Element("OrientationHeader");
  }
  void WithOkButton() { layout->okButton = Element("OkButton"); }
  void Open() {
    page->GetGameObject().SetActive(true);
    Frames(1);
  }
  static float Scale(Engine::RectTransform* rect) { return rect->GetTransform().LocalScale().x; }

  Engine::RectTransform* page = nullptr;
  SettingsPageLayout* layout = nullptr;
};

TEST_F(SettingsPageLayoutTest, PortraitWithHeadersShrinksToTheRoomAboveTheSafeBottomAndBanner) {
  WithHeaders();
  struct Case {
    const char* name;
    int height;
    float safeBottom;  // pixels
    float expectedScale;
  };
  // hy = height / 2; room = hy - 180 - (safeBottom - hy + 50 + 12); s = clamp(room / 510, 0.45, 1).
  for (const Case c : {Case{"tall", 1600, 0.0f, 1.0f}, Case{"inset", 1600, 900.0f, 458.0f / 510.0f}, Case{"short", 800, 400.0f, 0.45f}}) {
    SCOPED_TRACE(c.name);
    // The safe area starts safeBottom pixels up and reaches the top. For "inset" hy is 800, so the
    // room is 620 - (900 - 800 + 62) = 458 and the scale about 0.898. For "short" it is 220 - 62 =
    // 158, about 0.31, which is raised to 0.45.
    Screen(600, c.height, {0.0f, c.safeBottom, 600.0f, c.height - c.safeBottom}, 160.0f);
    Open();
    const float hy = c.height / 2.0f;
    const float s = c.expectedScale;
    const float room = std::max(100.0f, hy - 180.0f - (c.safeBottom - hy + 50.0f + 12.0f));
    // Spare room is split equally above and below the 510-unit block. In the short case the block,
    // 229.5 units, exceeds the 158 available, so the term turns negative and the top moves up by
    // about 36.
    const float top = hy - 180.0f - (room - 510.0f * s) / 2.0f;
    EXPECT_NEAR(layout->pageTitle->AnchoredPosition.y, hy - 135.0f, 0.01f);
    EXPECT_NEAR(layout->modesPanel->AnchoredPosition.y, top - 120.0f * s, 0.01f);
    EXPECT_NEAR(layout->modesPanel->SizeDelta.y, 240.0f * s, 0.01f);
    EXPECT_NEAR(layout->orientationPanel->AnchoredPosition.y, top - 390.0f * s, 0.01f);
    EXPECT_NEAR(Scale(layout->modeCards[0]), 150.0f * s / 190.0f, 1e-4f);
    // The first and third cards are two slots apart, each slot being a 150-unit card and a 22-unit
    // gap, scaled.
    EXPECT_NEAR(layout->modeCards[2]->AnchoredPosition.x - layout->modeCards[0]->AnchoredPosition.x, 2.0f * 172.0f * s, 0.01f);
    EXPECT_NEAR(layout->modeHeader->AnchoredPosition.y, top - 120.0f * s + 120.0f * s - 26.0f * s, 0.01f);
    EXPECT_FALSE(layout->modeTitle->GetGameObject().ActiveSelf());
    EXPECT_FALSE(layout->divider->GetGameObject().ActiveSelf());
    // Closing the page lets the next case's Open activate it afresh on the new screen.
    page->GetGameObject().SetActive(false);
  }
}

TEST_F(SettingsPageLayoutTest, LandscapeWithHeadersOnAWideCanvasKeepsFullSizeCards) {
  WithHeaders();
  Screen(1400, 600, {0, 0, 1400, 600}, 160.0f);
  Open();
  // b = min(1376 / 900, 1) = 1: cards 130 wide, pad 22, gap 20.
  EXPECT_NEAR(Scale(layout->modeCards[0]), 130.0f / 190.0f, 1e-4f);
  // Two pads of 22, three cards of 130 and two gaps of 20 make 474.
  const float w1 = 44.0f + 390.0f + 40.0f;
  const float w2 = 60.0f + 44.0f + 260.0f + 20.0f;
  // The panels, 474 and 384 wide, and the 24 between them are centred as one group: the left edge
  // is at -441, which puts the modes panel at -204 and the orientation panel at 249.
  const float left = -(24.0f + w1 + w2) / 2.0f;
  EXPECT_NEAR(layout->modesPanel->SizeDelta.x, w1, 0.01f);
  EXPECT_NEAR(layout->modesPanel->AnchoredPosition.x, left + w1 / 2.0f, 0.01f);
  EXPECT_NEAR(layout->orientationPanel->AnchoredPosition.x, left + w1 + 24.0f + w2 / 2.0f, 0.01f);
  // No banner and no OK button: d = -300 + 8 + 105 - 20, clamped to 0.
  EXPECT_NEAR(layout->modesPanel->AnchoredPosition.y, 20.0f, 0.01f);
  EXPECT_NEAR(layout->pageTitle->AnchoredPosition.y, 255.0f, 0.01f);
}

TEST_F(SettingsPageLayoutTest, PlainVariantsPlaceEachPanelWithItsOwnTitle) {
  WithOkButton();
  Screen(600, 2000, {0, 0, 600, 2000}, 160.0f);
  Open();
  // hy = 1000: room = 1000 - 180 - (-1000 + 62) = 1758; d = clamp(1758 / 902, 0.45, 1.08) = 1.08.
  const float d = 1.08f;
  // The block is 902 * 1.08 = 974.16 units high, so about 392 units remain on each side and its
  // top is at about 428.
  const float top = 1000.0f - 180.0f - (1758.0f - 902.0f * d) / 2.0f;
  EXPECT_NEAR(layout->pageTitle->AnchoredPosition.y, 1000.0f - 58.0f, 0.01f);
  EXPECT_NEAR(layout->modesPanel->SizeDelta.y, 370.0f * d, 0.01f);
  EXPECT_NEAR(layout->modeTitle->AnchoredPosition.y, top - 35.0f * d, 0.01f);
  EXPECT_NEAR(layout->okButton->AnchoredPosition.y, top - 865.0f * d, 0.01f);
  // The button grows through its size while its scale stays 1, unlike the cards, which are scaled.
  EXPECT_NEAR(layout->okButton->SizeDelta.x, 170.0f * 1.08f, 0.01f);
  EXPECT_NEAR(Scale(layout->okButton), 1.0f, 1e-5f);
  EXPECT_TRUE(layout->modeTitle->GetGameObject().ActiveSelf());

  // Rotating while the page is open lays it out again (the half-size check after the frame).
  Screen(1400, 600, {0, 0, 1400, 600}, 160.0f);
  Frames(2);
  // k = min(1376 / 890, 1) = 1; a = -36.5 - 182; b = clamp(-300 + 8 + 218.5, 0, 60) = 0.
  const float wM = 36.0f + 390.0f + 44.0f;
  const float wO = 88.0f + 22.0f + 260.0f;
  // The widths 370 and 470 with a gap of 40 start at -440, so the modes panel, on the left, is
  // centred at -205.
  const float left = -(wO + 40.0f + wM) / 2.0f;
  EXPECT_NEAR(layout->modesPanel->AnchoredPosition.x, left + wM / 2.0f, 0.01f);
  EXPECT_NEAR(layout->orientationTitle->AnchoredPosition.y, 140.0f, 0.01f);
  EXPECT_NEAR(layout->okButton->AnchoredPosition.y, -182.0f, 0.01f);
  EXPECT_NEAR(layout->boostHint->SizeDelta.x, wM, 0.01f);
}

TEST_F(SettingsPageLayoutTest, MissingCardsKeepTheirSlots) {
  WithHeaders();
  layout->modeCards[1] = nullptr;
  Screen(1400, 600, {0, 0, 1400, 600}, 160.0f);
  Open();
  // The slot width is 130 + 20 = 150, so the outer cards stay 300 apart. Closing the gap left by
  // the missing card would give 150.
  EXPECT_NEAR(layout->modeCards[2]->AnchoredPosition.x - layout->modeCards[0]->AnchoredPosition.x, 2.0f * 150.0f, 0.01f);
}

}  // namespace
}  // namespace UI
