// The bottom banner, shown per page, and the square banner beside the popups that ask for it.
#include <algorithm>

#include "Ads/AdUnitIds.h"
#include "Ads/AdsManager.h"
#include "Ads/SdkCall.h"
#include "Ads/PlacementSwitches.h"
#include "Core/GameFlowController.h"
#include "Services/AnalyticsTracker.h"
#include "UI/OrientationController.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "platform/ads/AdNetwork.h"

namespace Ads {
namespace {

// Values are passed to PlacementSwitches::On as positions, so their order must match the names
// listed in BannerPages: MenuPage is 0 and stands for "menu", GameOverPage is 4 and stands for
// "game_over".
enum PageSwitch { MenuPage, GameplayPage, SkinsPage, SettingsPage, GameOverPage };
// Same pairing with the names in SquarePopups; adding a popup means extending both lists in the
// same order, and SquareBannerOn as well.
enum PopupSwitch { RevivePopup, BigSnakePopup, RateUsPopup };

// Built on first use and kept for the life of the program, so ResetPlacementCache is the way to
// drop what it holds.
PlacementSwitches& BannerPages() {
  static PlacementSwitches pages("banner_placements", "[Ads] banner_placements is not valid JSON, banners stay on: ",
                                 {"menu", "gameplay", "skins", "settings", "game_over"});
  return pages;
}

PlacementSwitches& SquarePopups() {
  static PlacementSwitches popups("popup_square_banner",
                                  "[Ads] popup_square_banner is not valid JSON, square banners stay on: ",
                                  {"revive", "big_snake", "rate_us"});
  return popups;
}

}  // namespace

void AdsManager::ResetPlacementCache() {
  BannerPages().Reset();
  SquarePopups().Reset();
}

// Dead and Themes leave the switch and share the "game_over" entry, as would a state that has no
// case here. Give a new page its own case if it needs its own switch.
bool AdsManager::BannerOnPage(Core::GameState page) {
  switch (page) {
    case Core::GameState::Menu:
      return BannerPages().On(MenuPage);
    case Core::GameState::Playing:
      return BannerPages().On(GameplayPage);
    case Core::GameState::Skins:
      return BannerPages().On(SkinsPage);
    case Core::GameState::Settings:
      return BannerPages().On(SettingsPage);
    case Core::GameState::Dead:
    case Core::GameState::Themes:
      break;
  }
  return BannerPages().On(GameOverPage);
}

bool AdsManager::BannerSpaceNeeded() { return BannerOnPage(Core::GameFlowController::State()); }

// Placement names are matched exactly, and an unknown name gets no square banner, whereas a page
// without its own case still falls back to a switch.
bool AdsManager::SquareBannerOn(const std::string& placement) {
  if (placement == "revive") return SquarePopups().On(RevivePopup);
  if (placement == "big_snake") return SquarePopups().On(BigSnakePopup);
  if (placement == "rate_us") return SquarePopups().On(RateUsPopup);
  return false;
}

// Pixels per dp. The ad network's own scale is preferred, because positions are handed to it in
// dp. When there is no instance, the call throws or the scale is 0.1 or less, the screen's dpi
// over the baseline is used, held at 0.5 or more, so callers can divide by the result.
float AdsManager::Density() {
  float scale = 0.0f;
  try {
    if (Instance) scale = Instance->network.DeviceScale();
  } catch (...) {
    scale = 0.0f;
  }
  if (scale > 0.1f) return scale;
  return std::max(0.5f, UI::OrientationController::Dpi() / UI::OrientationController::BaselineDpi);
}

// The rectangle in screen pixels with y growing upwards from the bottom edge. Portrait centres it
// across the full screen width, half of SquareEdgeDp above the bottom of the safe area. Landscape
// puts it at the left of the safe area, a full SquareEdgeDp in, centred on the safe height.
Engine::Rect AdsManager::SquareRectPixels() {
  const float d = Density();
  const UI::OrientationController::ScreenPixels screen = UI::OrientationController::ScreenSize();
  const Engine::Rect safe = UI::OrientationController::SafeArea();
  Engine::Rect rect{0, 0, SquareWidthDp * d, SquareHeightDp * d};
  if (UI::OrientationController::IsPortraitLayout()) {
    rect.x = (static_cast<float>(screen.Width) - rect.width) / 2.0f;
    rect.y = safe.y + SquareEdgeDp / 2.0f * d;
  } else {
    rect.x = safe.x + SquareEdgeDp * d;
    rect.y = safe.y + safe.height / 2.0f - SquareHeightDp / 2.0f * d;
  }
  return rect;
}

// Turning banners off hides them but keeps the ads and their loaded flags, so turning them on
// again can show the same ad at once. Ads are created here only when missing and once the SDK is
// ready; before that only the flag is stored.
void AdsManager::SetBannersEnabled(bool enabled) {
  bannersEnabled = enabled;
  if (!enabled) {
    HideAllBanners();
    return;
  }
  if (sdkReady) {
    if (!banner.ad) LoadBanner();
    if (!square.ad) LoadSquareBanner();
  }
  ShowBanner();
}

// Creates the banner on the first call and only reloads it on later ones, so position and
// callbacks are set once per ad object.
void AdsManager::LoadBanner() {
  if (!bannersEnabled) return;
  if (!banner.ad) {
    if (!SdkCall("Banner creation", [&] { banner.ad = network.CreateBanner(AdUnitIds::Banner(), Platform::BannerSize::Standard); }) || !banner.ad) {
      banner.ad.reset();
      return;
    }
    banner.ad->SetPositionBottom();
    // Hidden straight after creation, because ShowBanner alone decides visibility, and it does
    // nothing until the first load has succeeded.
    banner.ad->Hide();
    // Each load callback locks the hub before it touches the manager. If the hub is gone the event
    // is dropped, which keeps the captured this from being used too late. The real work is posted
    // to the queue instead of running inside the SDK's callback.
    std::weak_ptr<CallbackHub> weak = hub;
    // The callbacks are handed to the ad itself, so a shared pointer captured in them could keep
    // the ad alive through its own callbacks.
    std::weak_ptr<Platform::BannerAd> weakAd = banner.ad;
    Platform::BannerAd::Callbacks callbacks;
    callbacks.onLoaded = [weak, this] {
      if (const std::shared_ptr<CallbackHub> alive = weak.lock())
        alive->queue.Post([this] {
          banner.attempts = 0;
          banner.loaded = true;
          ShowBanner();
        });
    };
    callbacks.onLoadFailed = [weak, this](const Platform::AdError& error) {
      if (const std::shared_ptr<CallbackHub> alive = weak.lock())
        alive->queue.Post([this, message = error.message] {
          Engine::Log::Warning("[Ads] Banner failed to load: " + message);
          // Tracked before the count goes up, since TrackLoadFailure reports only when attempts is
          // still 0. The back-off is then worked out from the new count. The loaded flag is left
          // alone, so a failed refresh doesn't take away a banner that loaded earlier.
          TrackLoadFailure(FormatBanner, banner.attempts, message);
          banner.attempts = NextAttempts(banner.attempts);
          banner.retryAt = RealNow() + BackoffSeconds(banner.attempts);
        });
    };
    callbacks.onClicked = NoteClickThen([this] { LogAd("click", FormatBanner, Services::AnalyticsTracker::CurrentScreen()); });
    callbacks.onPaid = TrackPaidAs(FormatBanner, [weakAd] {
      const std::shared_ptr<Platform::BannerAd> live = weakAd.lock();
      return live ? live->SourceName() : std::string();
    });
    banner.ad->SetCallbacks(std::move(callbacks));
  }
  banner.ad->Load();
}

// Safe to call after any change of state, as it works out the result afresh. An open square popup,
// a page without banners or disabled banners hide it. During a full-screen ad it isn't shown, and
// EndFullScreen calls this again to bring it back.
void AdsManager::ShowBanner() {
  if (!banner.ad || !banner.loaded) return;
  if (SquarePopupOpen() || !BannerOnPage(Core::GameFlowController::State()) || !bannersEnabled) banner.ad->Hide();
  else if (!fullScreenAdShowing) banner.ad->Show();
}

void AdsManager::HideAllBanners() {
  if (banner.ad) banner.ad->Hide();
  if (square.ad) square.ad->Hide();
  squareShown = false;
}

// Acts only when the orientation flips, comparing with the last one stored. The bottom position is
// set again for the new layout before the banner is shown.
void AdsManager::OnLayoutChanged() {
  const bool portrait = UI::OrientationController::IsPortraitLayout();
  if (portrait == bannerPortrait) return;
  bannerPortrait = portrait;
  if (!banner.ad) return;
  banner.ad->SetPositionBottom();
  ShowBanner();
}

// The bottom banner is touched only when the page changes, while the square one is checked on
// every call, which is how it notices screen size changes and the end of a full-screen ad.
void AdsManager::UpdateBanners() {
  const Core::GameState page = Core::GameFlowController::State();
  if (page != lastPage) {
    lastPage = page;
    ShowBanner();
  }
  RefreshSquareBanner(false);
}

void AdsManager::LoadSquareBanner() {
  if (!sdkReady || !bannersEnabled) return;
  if (!square.ad) {
    if (!SdkCall("Square banner creation",
                 [&] { square.ad = network.CreateBanner(AdUnitIds::SquareBanner(), Platform::BannerSize::MediumRectangle); }) ||
        !square.ad) {
      square.ad.reset();
      return;
    }
    square.ad->SetPositionDp(0, 0);
    square.ad->Hide();
    squareShown = false;
    std::weak_ptr<CallbackHub> weak = hub;
    std::weak_ptr<Platform::BannerAd> weakAd = square.ad;
    Platform::BannerAd::Callbacks callbacks;
    callbacks.onLoaded = [weak, this] {
      if (const std::shared_ptr<CallbackHub> alive = weak.lock())
        alive->queue.Post([this] {
          square.attempts = 0;
          square.loaded = true;
          RefreshSquareBanner(true);
        });
    };
    callbacks.onLoadFailed = [weak, this](const Platform::AdError& error) {
      if (const std::shared_ptr<CallbackHub> alive = weak.lock())
        alive->queue.Post([this, message = error.message] {
          Engine::Log::Warning("[Ads] Square banner failed to load: " + message);
          TrackLoadFailure(FormatSquareBanner, square.attempts, message);
          RefreshSquareBanner(true);
          square.attempts = NextAttempts(square.attempts);
          square.retryAt = RealNow() + BackoffSeconds(square.attempts);
        });
    };
    callbacks.onClicked = NoteClickThen([this] { LogAd("click", FormatSquareBanner, squarePlacement); });
    callbacks.onPaid = TrackPaidAs(FormatSquareBanner, [weakAd] {
      const std::shared_ptr<Platform::BannerAd> live = weakAd.lock();
      return live ? live->SourceName() : std::string();
    });
    square.ad->SetCallbacks(std::move(callbacks));
    PlaceSquareBanner();
  }
  square.ad->Load();
}

// The popup's address serves only as its identity, and opening the same one twice is ignored. The
// request is stored first, then the bottom banner is updated before the square one appears, so the
// two don't overlap.
void AdsManager::OpenSquareBanner(const void* popup, const std::string& placement) {
  if (std::find(squareRequests.begin(), squareRequests.end(), popup) != squareRequests.end()) return;
  squareRequests.push_back(popup);
  squarePlacement = placement;
  ShowBanner();
  RefreshSquareBanner(false);
}

// Reverse order of opening: the square banner goes before the bottom one may return. With two
// popups open, closing one leaves the other's request in place.
void AdsManager::CloseSquareBanner(const void* popup) {
  const auto found = std::find(squareRequests.begin(), squareRequests.end(), popup);
  if (found == squareRequests.end()) return;
  squareRequests.erase(found);
  RefreshSquareBanner(false);
  ShowBanner();
}

// Compares the wanted visibility with squareShown and calls the SDK only on a difference. The load
// callbacks pass force, so the state is applied again after a load even when it hasn't changed.
void AdsManager::RefreshSquareBanner(bool force) {
  const bool visible = square.ad && square.loaded && SquarePopupOpen() && bannersEnabled && !fullScreenAdShowing;
  const UI::OrientationController::ScreenPixels screen = UI::OrientationController::ScreenSize();
  // Must come before the early return: after a rotation the banner is still visible, so nothing
  // else below would move it.
  if (visible && (screen.Width != squarePositionForWidth || screen.Height != squarePositionForHeight)) PlaceSquareBanner();
  if (visible == squareShown && !force) return;
  squareShown = visible;
  if (!square.ad) return;
  if (!visible) {
    square.ad->Hide();
    return;
  }
  PlaceSquareBanner();
  square.ad->Show();
}

// Needs a live square.ad. The screen size is remembered so that RefreshSquareBanner can tell when
// the place is out of date.
void AdsManager::PlaceSquareBanner() {
  const UI::OrientationController::ScreenPixels screen = UI::OrientationController::ScreenSize();
  squarePositionForWidth = screen.Width;
  squarePositionForHeight = screen.Height;
  const Engine::Rect rect = SquareRectPixels();
  const float d = Density();
  const int left = Engine::Mathf::RoundToInt(rect.x / d);
  // Turns the bottom-up rectangle into a distance from the top, in dp. With a screen 2000 high, y
  // 100, height 500 and density 2, top is (2000 - 600) / 2 = 700.
  const int top = Engine::Mathf::RoundToInt((static_cast<float>(screen.Height) - (rect.y + rect.height)) / d);
  square.ad->SetPositionDp(left, top);
}

}  // namespace Ads
