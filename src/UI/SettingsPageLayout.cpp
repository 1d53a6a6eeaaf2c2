/*
 * Computes positions and sizes for the whole page from the canvas and screen state, then writes
 * them through Place, which the title, row and panel helpers share. Layout picks one of four
 * variants by screen shape and by whether both headers exist. Portrait variants fit a stacked body
 * into the height Room returns; landscape ones shrink to the width and rise above the banner. Each
 * run sets absolute values, so repeating it does not accumulate.
 */
#include "UI/SettingsPageLayout.h"

#include <algorithm>

#include "UI/OrientationController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace UI {

namespace {

using Engine::Vector2;
using Rect = SettingsPageLayout::Rect;

void Show(Rect element, bool shown) {
  if (element) element->GetGameObject().SetActive(shown);
}

// The element at anchored position (x, y) with size w x h and uniform scale s.
void Place(Rect element, float x, float y, Vector2 size, float s) {
  // This test is what lets the layouts pass unset elements without checking them.
  if (!element) return;
  element->AnchoredPosition = {x, y};
  element->SizeDelta = size;
  element->GetTransform().SetLocalScale({s, s, 1.0f});
}

// A title image of height h, as wide as its sprite's proportions make it (10:1 without a sprite).
void Title(Rect element, float x, float y, float h) {
  if (!element) return;
  float aspect = 10.0f;
  if (const auto* image = element->GetGameObject().GetComponent<Engine::Image>(); image && image->SpriteSource) {
    const Engine::Rect r = image->SpriteSource->TextureRect();
    // A sprite region of 400 by 40 at height 28 gives a title 280 wide; a zero height keeps the
    // default proportion instead of dividing by it.
    if (r.height > 0.0f) aspect = r.width / r.height;
  }
  Place(element, x, y, {aspect * h, h}, 1.0f);
}

}  // namespace

void SettingsPageLayout::OnEnable() {
  // A token of 0 means no subscription is held, so enabling again does not add a second one.
  if (layoutToken == 0) layoutToken = OrientationController::LayoutChanged.Subscribe([this] { Layout(); });
  Layout();
}

void SettingsPageLayout::OnDisable() {
  OrientationController::LayoutChanged.Unsubscribe(layoutToken);
  layoutToken = 0;
}

void SettingsPageLayout::OnDestroy() { OnDisable(); }

void SettingsPageLayout::LateUpdate() {
  const Vector2 half = OrientationController::CanvasHalfSize();
  const Vector2 change = half - lastHalf;
  // Catches a canvas size change that arrived without a layout event.
  if (change.x * change.x + change.y * change.y >= 1e-10f) Layout();
}

void SettingsPageLayout::Layout() {
  // Stored first, so LateUpdate sees no difference after this run and does not lay out again.
  lastHalf = OrientationController::CanvasHalfSize();
  Show(divider, false);
  const auto screen = OrientationController::ScreenSize();
  const bool portrait = screen.Width < screen.Height;
  const float banner = OrientationController::BannerSizeUnits().y;
  // Both headers must exist for the "A" variants; the plain titles are then hidden because the
  // headers take their place.
  if (modeHeader && orientationHeader) {
    Show(modeTitle, false);
    Show(orientationTitle, false);
    if (portrait) LayoutPortraitA(banner);
    else LayoutLandscapeA();
  } else if (portrait) {
    LayoutPortrait(banner);
  } else {
    LayoutLandscape();
  }
}

bool SettingsPageLayout::OkShown() const { return okButton && okButton->GetGameObject().ActiveSelf(); }

float SettingsPageLayout::SafeBottom() {
  const float hy = OrientationController::CanvasHalfSize().y;
  const auto screen = OrientationController::ScreenSize();
  // Canvas height over screen height converts pixels to units: with hy 640, a screen 2560 high and
  // a safe area starting at 100, the result is 100 * 0.5 - 640 = -590.
  return OrientationController::SafeArea().y * (2.0f * hy / static_cast<float>(std::max(1, screen.Height))) - hy;
}

float SettingsPageLayout::Room(float banner) {
  const float hy = OrientationController::CanvasHalfSize().y;
  // The body runs from 180 below the canvas top to 12 above the banner: with hy 640, safe bottom
  // -590 and banner 100, that is 460 + 478 = 938. The floor of 100 keeps the space positive on
  // tiny canvases.
  return std::max(100.0f, hy - 180.0f - (SafeBottom() + banner + 12.0f));
}

float SettingsPageLayout::BannerTop() {
  // Adds the banner's height only while space for it is needed, whereas Room subtracts whatever
  // height it is given.
  return SafeBottom() + (OrientationController::BannerSpaceNeeded() ? OrientationController::BannerSizeUnits().y : 0.0f);
}

void SettingsPageLayout::Row(const std::vector<Rect>& cards, float cx, float y, float size, float gap) const {
  // Besides skipping work, this keeps the unsigned `size() - 1` below from wrapping around.
  if (cards.empty()) return;
  // Centres the row on cx: three cards of 150 with gap 22 stand at cx - 172, cx and cx + 172.
  float x = cx - (size + gap) * static_cast<float>(cards.size() - 1) / 2.0f;
  for (Rect card : cards) {
    // Cards keep their artwork size and are scaled down to the wanted one, so their contents
    // shrink along with them.
    Place(card, x, y, {cardArtSize, cardArtSize}, size / cardArtSize);
    x += size + gap;
  }
}

void SettingsPageLayout::Panel(Rect panel, Rect header, Rect hint, const std::vector<Rect>& cards, float x, float cy, float w, float h,
                               float card, float gap, float pad, float k) const {
  Place(panel, x, cy, {w, h}, 1.0f);
  const float headerY = cy + h / 2.0f - 26.0f * k;
  // The width is divided by k because the scale multiplies it again: 508 units at k 0.5 are set as
  // 1016 and appear as 508. Header and hint share this rectangle.
  Place(header, x, headerY, {(w - 2.0f * pad) / k, 30.0f}, k);
  Place(hint, x, headerY, {(w - 2.0f * pad) / k, 30.0f}, k);
  Row(cards, x, cy - 12.0f * k, card, gap);
}

void SettingsPageLayout::LayoutPortraitA(float banner) {
  const float hy = OrientationController::CanvasHalfSize().y;
  const float room = Room(banner);
  // The unscaled height of the body: two panels of 240 with 30 between them make 510, and the OK
  // button needs the rest when shown.
  const float need = OkShown() ? 620.0f : 510.0f;
  const float s = std::clamp(room / need, 0.45f, 1.0f);
  Title(pageTitle, 0.0f, hy - 135.0f, 40.0f);
  // Spare height is split evenly above and below: room 938 and need 620 at scale 1 move the body
  // down by 159.
  const float top = hy - 180.0f - (room - need * s) / 2.0f;
  Panel(modesPanel, modeHeader, boostHint, modeCards, 0.0f, top - 120.0f * s, 560.0f, 240.0f * s, 150.0f * s, 22.0f * s, 26.0f * s, s);
  Panel(orientationPanel, orientationHeader, orientationHint, orientationCards, 0.0f, top - 390.0f * s, 560.0f, 240.0f * s, 150.0f * s,
        40.0f * s, 26.0f * s, s);
  Place(okButton, 0.0f, top - 565.0f * s, okButtonSize * 1.08f, s);
}

void SettingsPageLayout::LayoutLandscapeA() {
  const float hx = OrientationController::CanvasHalfSize().x;
  const float b = std::min((2.0f * hx - 24.0f) / 900.0f, 1.0f);
  const float h = 210.0f * b;
  // Raises the body just enough to keep its lowest element, the OK button or else the panels, 8
  // units above the banner. With the button shown and the banner's top at -200, d is -200 + 8 +
  // 36.5 + 182 = 26.5. The upper limit keeps the body from climbing too far towards the title,
  // which stays at 255.
  const float d = std::clamp(OkShown() ? BannerTop() + 8.0f + okButtonSize.y / 2.0f + 182.0f : BannerTop() + 8.0f + h / 2.0f - 20.0f,
                             0.0f, 80.0f);
  Title(pageTitle, 0.0f, 255.0f, 40.0f);
  const float pad = 22.0f * b;
  const float card = 130.0f * b;
  const float gap = 20.0f * b;
  // Panel widths assume three mode cards and two orientation cards; they do not follow the lists'
  // lengths.
  const float w1 = 2.0f * pad + 3.0f * card + 2.0f * gap;
  const float w2 = 60.0f * b + 2.0f * pad + 2.0f * card + gap;
  const float left = -(24.0f * b + w1 + w2) / 2.0f;
  Panel(modesPanel, modeHeader, boostHint, modeCards, left + w1 / 2.0f, d + 20.0f, w1, h, card, gap, pad, b);
  Panel(orientationPanel, orientationHeader, orientationHint, orientationCards, left + w1 + 24.0f * b + w2 / 2.0f, d + 20.0f, w2, h, card,
        gap, pad, b);
  Place(okButton, 0.0f, d - 182.0f, okButtonSize, 1.0f);
}

void SettingsPageLayout::LayoutPortrait(float banner) {
  const float hy = OrientationController::CanvasHalfSize().y;
  const float room = Room(banner);
  const float need = OkShown() ? 902.0f : 780.0f;
  // Distances and panel heights follow d, which may stretch slightly above 1 to use spare room,
  // while cards, titles and hints follow s and never exceed their design size.
  const float d = std::clamp(room / need, 0.45f, 1.08f);
  const float s = std::min(d, 1.0f);
  Title(pageTitle, 0.0f, hy - 58.0f, 40.0f);
  const float top = hy - 180.0f - (room - need * d) / 2.0f;
  Place(modesPanel, 0.0f, top - 185.0f * d, {560.0f, 370.0f * d}, 1.0f);
  Title(modeTitle, 0.0f, top - 35.0f * d, 28.0f * s);
  Row(modeCards, 0.0f, top - 145.0f * d, 150.0f * s, 22.0f * s);
  Place(boostHint, 0.0f, top - 340.0f * d, {520.0f, 34.0f}, s);
  Place(orientationPanel, 0.0f, top - 595.0f * d, {560.0f, 350.0f * d}, 1.0f);
  Title(orientationTitle, 0.0f, top - 455.0f * d, 33.0f * s);
  Row(orientationCards, 0.0f, top - 565.0f * d, 150.0f * s, 40.0f * s);
  Place(orientationHint, 0.0f, top - 740.0f * d, {520.0f, 34.0f}, s);
  Place(okButton, 0.0f, top - 865.0f * d, okButtonSize * 1.08f, s);
}

void SettingsPageLayout::LayoutLandscape() {
  const float hx = OrientationController::CanvasHalfSize().x;
  // The y of the lowest edge before lifting: the OK button's lower side, or the panels' bottom at
  // 20 - 150 = -130. The next line lifts it to 8 above the banner, by at most 60.
  const float a = OkShown() ? -okButtonSize.y / 2.0f - 182.0f : -130.0f;
  const float b = std::clamp(BannerTop() + 8.0f - a, 0.0f, 60.0f);
  Title(pageTitle, 0.0f, 255.0f, 40.0f);
  const float k = std::min((2.0f * hx - 24.0f) / 890.0f, 1.0f);
  const float gap = 22.0f * k;
  const float card = 130.0f * k;
  const float wO = 88.0f * k + gap + 2.0f * card;
  const float wM = 36.0f * k + 3.0f * card + 2.0f * gap;
  // Starts half the combined width left of centre, so both panels and the space between them are
  // centred as one block, modes on the left.
  const float left = -(wO + 40.0f * k + wM) / 2.0f;
  const float xM = left + wM / 2.0f;
  const float xO = left + wM + 40.0f * k + wO / 2.0f;
  // Only widths shrink with k; the panel height and the vertical positions stay fixed apart from
  // the lift b.
  Place(modesPanel, xM, b + 20.0f, {wM, 300.0f}, 1.0f);
  Place(orientationPanel, xO, b + 20.0f, {wO, 300.0f}, 1.0f);
  Title(modeTitle, xM, b + 140.0f, 28.0f * k);
  Title(orientationTitle, xO, b + 140.0f, 33.0f * k);
  Row(modeCards, xM, b + 40.0f, card, gap);
  Row(orientationCards, xO, b + 40.0f, card, gap);
  Place(boostHint, xM, b - 95.0f, {wM / k, 34.0f}, k);
  Place(orientationHint, xO, b - 95.0f, {wO / k, 34.0f}, k);
  Place(okButton, 0.0f, b - 182.0f, okButtonSize, 1.0f);
}

}  // namespace UI
