/*
 * Mirrors the ad network's state onto a canvas. Build creates every object once, hidden, and wires
 * the taps straight to the network; LateUpdate then copies the network's state into `stage` each
 * frame and shows, hides, fills and places those objects to match. The view decides nothing about
 * an advert's life: a tap changes the network, and the next snapshot brings the result back. What
 * was last drawn is remembered, so texts and placements are redone only when their input changes.
 */
#include "Ads/AdStageView.h"

#include <cmath>
#include <string>

#include "Ads/AdCanvasParts.h"
#include "Ads/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Ads {
namespace {

using namespace AdCanvasParts;
using Engine::Color;
using Engine::TextAnchor;
using Engine::Vector2;

// The house adverts: the game's own skins and arena themes.
struct Creative {
  const char* title;
  const char* line;
  Color colour;
};
constexpr Creative Creatives[] = {
    {"Neon Viper", "A glowing skin with an antenna. Find it on the skins page.", {0.55f, 0.15f, 0.75f, 1}},
    {"Deep Ocean", "Swim over the sea floor: a new arena theme.", {0.05f, 0.35f, 0.6f, 1}},
    {"Flag Parade", "Seventy flags to wear. Show your colours!", {0.75f, 0.2f, 0.2f, 1}},
    {"Lava Fields", "A hot arena theme for brave snakes.", {0.8f, 0.35f, 0.05f, 1}},
    {"Golden Dragon", "A rare pattern skin. Start big and show it off.", {0.7f, 0.55f, 0.1f, 1}},
    {"Play Online", "Real rivals, a live leaderboard, kill feed and more.", {0.15f, 0.55f, 0.3f, 1}},
};
constexpr int CreativeCount = static_cast<int>(sizeof(Creatives) / sizeof(Creatives[0]));

// Wraps any index into the table, negative ones too, since % keeps the sign in C++. With six
// creatives, 7 gives 1, and -1 gives (-1 + 6) % 6 = 5.
const Creative& CreativeAt(int index) { return Creatives[((index % CreativeCount) + CreativeCount) % CreativeCount]; }

constexpr int StandardWidthDp = 320;
constexpr int StandardHeightDp = 50;

}  // namespace

// The only place that sets `network` and the object pointers, which LateUpdate uses without a null
// check, so the component has to be made here. The click handlers keep a reference to the network,
// which must therefore outlive the canvas.
AdStageView* AdStageView::Build(Engine::Scene& scene, Platform::SimulatedAdNetwork& network) {
  Engine::Canvas* canvas = OverlayCanvas(scene, "AdStage", 1000);
  Engine::GameObject* root = &canvas->GetGameObject();
  auto* view = root->AddComponent<AdStageView>();
  view->network = &network;
  view->canvas = canvas;

  for (std::size_t i = 0; i < view->banners.size(); ++i) {
    BannerView& banner = view->banners[i];
    // `i` is captured by value because the loop variable is gone when a tap comes. It is also the
    // index into the snapshot's banners, so a tap reports the banner that is drawn in this slot.
    Engine::Button* button = TapButton(scene, root, "Banner", "", {1, 1, 1, 1}, [&network, i] { network.ClickBanner(static_cast<int>(i)); });
    banner.object = &button->GetGameObject();
    banner.rect = banner.object->GetComponent<Engine::RectTransform>();
    banner.background = banner.object->GetComponent<Engine::Image>();
    banner.title = banner.object->FindChild("Label")->GetComponent<Engine::Text>();
    banner.object->SetActive(false);
  }

  view->fullScreen = scene.CreateObject("FullScreenAdvert", root);
  Fill(view->fullScreen);
  Box(scene, view->fullScreen, "Backdrop", {0.02f, 0.02f, 0.05f, 0.96f});
  Engine::Button* advert = TapButton(scene, view->fullScreen, "Creative", "", {1, 1, 1, 1}, [&network] { network.ClickFullScreen(); });
  view->card = advert->GetGameObject().GetComponent<Engine::Image>();
  Place(&advert->GetGameObject(), {0.5f, 0.5f}, {0, 0}, {520, 400});
  view->title = Caption(scene, &advert->GetGameObject(), "Title", "", 48, TextAnchor::MiddleCenter);
  view->title->Bold = true;
  Place(&view->title->GetGameObject(), {0.5f, 0.5f}, {0, 80}, {500, 80});
  view->line = Caption(scene, &advert->GetGameObject(), "Line", "", 24, TextAnchor::MiddleCenter);
  Place(&view->line->GetGameObject(), {0.5f, 0.5f}, {0, -40}, {460, 120});
  Engine::Text* badge = Caption(scene, view->fullScreen, "Badge", "Ad", 20, TextAnchor::MiddleCenter, {1, 0.85f, 0.3f, 1});
  Place(&badge->GetGameObject(), {0, 1}, {16, -16}, {48, 32});
  view->countdown = Caption(scene, view->fullScreen, "Countdown", "", 22, TextAnchor::MiddleRight);
  // Leaves room for the close button: that one covers 16 to 72 units from the right edge, and this
  // text ends at 84, 12 units clear of it.
  Place(&view->countdown->GetGameObject(), {1, 1}, {-84, -20}, {300, 40});
  Engine::Button* close = TapButton(scene, view->fullScreen, "CloseButton", "X", {0.2f, 0.2f, 0.25f, 0.9f}, [&network] { network.CloseFullScreen(); });
  view->closeButton = &close->GetGameObject();
  Place(view->closeButton, {1, 1}, {-16, -16}, {56, 56});
  view->fullScreen->SetActive(false);
  return view;
}

void AdStageView::LateUpdate() {
  network->Snapshot(stage);
  ShowFullScreen(stage.fullScreen);
  for (std::size_t i = 0; i < banners.size(); ++i) {
    // Slots past bannerCount hold no current banner, and a full-screen advert hides them all.
    const bool visible = static_cast<int>(i) < stage.bannerCount && !stage.fullScreen.showing;
    if (banners[i].object->ActiveSelf() != visible) banners[i].object->SetActive(visible);
    if (visible) PlaceBanner(banners[i], stage.banners[i]);
  }
}

void AdStageView::ShowFullScreen(const Platform::AdStage::FullScreen& shown) {
  if (fullScreen->ActiveSelf() != shown.showing) fullScreen->SetActive(shown.showing);
  if (!shown.showing) {
    // Forgets the creative, so the next advert fills the card afresh even if it repeats the last
    // one.
    shownCreative = -1;
    return;
  }
  if (shown.creative != shownCreative) {
    shownCreative = shown.creative;
    const Creative& creative = CreativeAt(shown.creative);
    title->SetText(creative.title);
    line->SetText(creative.line);
    card->Tint = creative.colour;
  }
  const bool rewarded = shown.format == Platform::FullScreenFormat::Rewarded;
  // A rewarded advert counts down to its reward, an interstitial or other format to the moment it
  // may be closed. Rounding up keeps the last second visible: closing after 5 s with 3.2 s shown
  // leaves 1.8, displayed as 2, and 0 is reached only when the full time has passed.
  const double until = rewarded ? shown.rewardSeconds : shown.closeAfterSeconds;
  const int remaining = static_cast<int>(std::ceil(until - shown.secondsShown));
  // A rewarded advert can be closed from the start, even before the reward is earned; the others
  // wait for the countdown.
  const bool closable = rewarded || remaining <= 0;
  if (closeButton->ActiveSelf() != closable) closeButton->SetActive(closable);
  // One number stands for the whole text, so a string is built only when it changes: -2 is the
  // earned reward, 0 is blank, and a positive value is the seconds left. The field's initial -1
  // matches none of these, so the first advert always writes its text.
  const int label = rewarded && shown.rewardEarned ? -2 : std::max(remaining, 0);
  if (label == shownCountdown) return;
  shownCountdown = label;
  if (label == -2) countdown->SetText("Reward earned");
  else if (label == 0) countdown->SetText("");
  else countdown->SetText((rewarded ? "Reward in " : "Close in ") + std::to_string(label) + " s");
}

void AdStageView::PlaceBanner(BannerView& view, const Platform::AdStage::Banner& banner) {
  const Platform::AdStage::Banner& last = view.placedFor;
  // The screen size is part of the comparison because a rotation or a resized window moves a
  // banner whose own placement is unchanged. It starts at -1, which forces the first placement.
  if (view.screenWidth == Engine::Screen::Width() && view.screenHeight == Engine::Screen::Height() && last.size == banner.size &&
      last.bottom == banner.bottom && last.leftDp == banner.leftDp && last.topDp == banner.topDp && last.creative == banner.creative)
    return;
  view.placedFor = banner;
  view.screenWidth = Engine::Screen::Width();
  view.screenHeight = Engine::Screen::Height();
  // Dp become pixels here. At density 2 a standard banner is 640 x 100 pixels; at the bottom of a
  // 1080 pixel wide screen its left edge is (1080 - 640) / 2 = 220.
  const float d = AdsManager::Density();
  const bool square = banner.size == Platform::BannerSize::MediumRectangle;
  const float width = (square ? AdsManager::SquareWidthDp : StandardWidthDp) * d;
  const float height = (square ? AdsManager::SquareHeightDp : StandardHeightDp) * d;
  const float screenWidth = static_cast<float>(Engine::Screen::Width());
  const float screenHeight = static_cast<float>(Engine::Screen::Height());
  // Pixels, origin bottom left.
  const float left = banner.bottom ? (screenWidth - width) / 2.0f : banner.leftDp * d;
  // topDp is measured down from the top edge while pixels count up from the bottom. On a 1920
  // pixel high screen at density 2, a 250 dp high banner with topDp 100 has its lower edge at 1920
  // - 200 - 500 = 1220.
  const float bottom = banner.bottom ? 0.0f : screenHeight - banner.topDp * d - height;
  const Vector2 low = canvas->ScreenToCanvas({left, bottom});
  const Vector2 high = canvas->ScreenToCanvas({left + width, bottom + height});
  // Place pivots on the centre here, so it is given the midpoint of the two converted corners, and
  // their difference as the size.
  Place(view.object, {0.5f, 0.5f}, (low + high) * 0.5f, high - low);
  if (banner.creative == view.creative) return;
  view.creative = banner.creative;
  const Creative& creative = CreativeAt(banner.creative);
  view.background->Tint = creative.colour;
  view.title->FontSize = square ? 15 : 20;
  view.title->SetText(square ? std::string(creative.title) + "\n" + creative.line : creative.title);
}

}  // namespace Ads
