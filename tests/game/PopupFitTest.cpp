#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "AdsRig.h"
#include "GameSceneFixture.h"
#include "RemoteConfigFixture.h"
#include "UI/ContinueOfferPanel.h"
#include "UI/PopupFit.h"
#include "UI/RateUsPanel.h"
#include "engine/ui/Canvas.h"

namespace {

using Engine::Rect;
using Engine::Vector2;

// A rectangle's bounds in canvas units (origin at the canvas centre).
struct Bounds {
  float Left, Right, Bottom, Top;
  Vector2 Centre() const { return {(Left + Right) / 2.0f, (Bottom + Top) / 2.0f}; }
};

Bounds BoundsOf(const Engine::RectTransform& rect) {
  const auto corners = rect.WorldCorners();
  return {corners[0].x, corners[2].x, corners[0].y, corners[2].y};
}

class PopupFitTest : public GameSceneFixture {
 protected:
  PopupFitTest() { Services::FirebaseService::SetRemoteSource(remote); }

  // The rate-us card of 470 x 360 canvas units, open.
  void OpenRateUs() {
    flow->rateUs->ShowNow();
    Frames(1);
  }
  float RootScale(const std::string& popup) const { return Object(popup).GetTransform().LocalScale().x; }

  std::shared_ptr<FakeRemoteSource> remote = std::make_shared<FakeRemoteSource>();
};

// The card sits in the middle of the safe area less 14 units, above the bottom banner's room, as
// large as fits between 0.72 and 1.17 of its size. Canvas: 600 units on the short side; the
// screen's 160 dpi makes the banner 50 pixels tall.
TEST_F(PopupFitTest, TheCardFillsTheFreePartOfEachScreen) {
  struct Case {
    const char* name;
    int width, height;
    Rect safe;
    bool banner;
    float scale;
    Vector2 centre;
  };
  const Case cases[] = {
      // Free height 572 of 360: the largest growth, 1.3 x 0.9.
      {"landscape", 1280, 720, {}, false, 1.17f, {0, 0}},
      // Free width 572 of 470.
      {"portrait", 720, 1280, {}, false, 0.9f * 572.0f / 470.0f, {0, 0}},
      // A notch of 100 pixels on the left: the free area starts 55.6 units further right.
      {"notched phone, landscape", 2400, 1080, {100, 0, 2300, 1080}, false, 1.17f, {27.78f, 0}},
      // Insets of 130 at the top and 60 at the bottom.
      {"notched phone, portrait", 1080, 2400, {0, 60, 1080, 2210}, false, 0.9f * 572.0f / 470.0f, {0, -19.44f}},
      // The bottom banner takes 41.7 units.
      {"landscape with the bottom banner", 1280, 720, {}, true, 1.17f, {0, 20.83f}},
  };
  // Here the popup never carries the square banner, so it keeps clear of the bottom one.
  remote->Set("popup_square_banner", R"({"rate_us": false})");
  OpenRateUs();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UI::OrientationController::BannerSpaceSource = [banner = c.banner] { return banner; };
    Engine::Screen::Set(c.width, c.height, 160.0f, c.safe);
    Frames(1);  // the changed layout refits within the frame
    EXPECT_NEAR(RootScale("Canvas/RateUsPopup"), c.scale, 1e-3f);
    const Vector2 centre = BoundsOf(RectOf("Canvas/RateUsPopup/Card")).Centre();
    EXPECT_NEAR(centre.x, c.centre.x, 0.05f);
    EXPECT_NEAR(centre.y, c.centre.y, 0.05f);
    // The dim still covers the whole screen behind the scaled card.
    const Bounds dim = BoundsOf(RectOf("Canvas/RateUsPopup/Dim"));
    const Vector2 half = UI::OrientationController::CanvasHalfSize();
    EXPECT_NEAR(dim.Left, -half.x, 0.05f);
    EXPECT_NEAR(dim.Right, half.x, 0.05f);
    EXPECT_NEAR(dim.Bottom, -half.y, 0.05f);
    EXPECT_NEAR(dim.Top, half.y, 0.05f);
  }
}

// Any popup with a "Card" takes a fit; the scale stays within its limits however the card compares
// with the screen.
TEST_F(PopupFitTest, ACardIsNeverShrunkBelowOrGrownBeyondItsLimits) {
  struct Case {
    Vector2 size;
    float scale;
  };
  for (const Case c : {Case{{1000, 1000}, 0.72f}, Case{{100, 100}, 1.17f}, Case{{470, 572.0f / 0.9f}, 0.81f}}) {
    Engine::GameObject* popup = runtime->GetScene().CreateObject("Popup", &game.Interface.Canvas->GetGameObject());
    auto* rect = popup->AddComponent<Engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SizeDelta = {};
    Engine::GameObject* card = runtime->GetScene().CreateObject("Card", popup);
    card->AddComponent<Engine::RectTransform>()->SizeDelta = c.size;
    popup->AddComponent<UI::PopupFit>();
    EXPECT_NEAR(popup->GetTransform().LocalScale().x, c.scale, 1e-4f) << c.size.x;
    runtime->GetScene().Destroy(popup);
    Frames(1);
  }
}

// The popups of the scene with the ads manager and its square banner, which the real ad network
// stand-in fills at once.
class PopupSquareBannerTest : public PopupFitTest {
 protected:
  PopupSquareBannerTest() : network(SquareScreenAdNetwork()), consent(devicePreferences, InstantConsent()) {
    ads = runtime->GetScene().CreateObject("Ads")->AddComponent<Ads::AdsManager>(network, consent);
  }
  ~PopupSquareBannerTest() override { runtime.reset(); }

  static Platform::AdNetworkConfig SquareScreenAdNetwork() {
    Platform::AdNetworkConfig config = InstantAdNetwork();
    config.deviceScale = 0;  // the screen's density decides
    return config;
  }

  bool FramesUntilSquareShows() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!ads->SquareBannerShowing() && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      Frames(1);
    }
    Frames(1);
    return ads->SquareBannerShowing();
  }

  Bounds SquareBanner() const {
    const Rect pixels = Ads::AdsManager::SquareRectPixels();
    const Vector2 low = UI::OrientationController::PixelToCanvas({pixels.x, pixels.y});
    const Vector2 high = UI::OrientationController::PixelToCanvas({pixels.x + pixels.width, pixels.y + pixels.height});
    return {low.x, high.x, low.y, high.y};
  }

  std::shared_ptr<Engine::SettingsStore> devicePreferences = std::make_shared<Engine::SettingsStore>();
  Platform::SimulatedAdNetwork network;
  Platform::SimulatedConsentSdk consent;
  Ads::AdsManager* ads = nullptr;
};

// Density 2: the banner is 600 x 500 pixels. Portrait 1080 x 1920: below the card, which keeps
// 16 units above it. Landscape 1920 x 1080: left of the card, 16 units from it.
TEST_F(PopupSquareBannerTest, TheCardMakesRoomForTheSquareBannerBesideIt) {
  Engine::Screen::Set(1080, 1920, 320.0f, {});
  OpenRateUs();
  ASSERT_TRUE(FramesUntilSquareShows());
  Bounds card = BoundsOf(RectOf("Canvas/RateUsPopup/Card"));
  EXPECT_GE(card.Bottom - SquareBanner().Top, 16.0f);
  EXPECT_NEAR(RootScale("Canvas/RateUsPopup"), 0.9f * 572.0f / 470.0f, 1e-3f);
  EXPECT_NEAR(card.Centre().y, 143.22f, 0.05f);

  Engine::Screen::Set(1920, 1080, 320.0f, {});
  Frames(2);  // the banner moves, then the card follows it
  card = BoundsOf(RectOf("Canvas/RateUsPopup/Card"));
  EXPECT_NEAR(RootScale("Canvas/RateUsPopup"), 1.17f, 1e-3f);
  EXPECT_NEAR(card.Centre().x, 174.33f, 0.05f);
  EXPECT_GE(card.Left - SquareBanner().Right, 16.0f);
}

TEST_F(PopupSquareBannerTest, AClosedPopupReleasesTheSquareBannerAtOnce) {
  UI::ContinueOfferPanel& offer = *game.Interface.ContinuePopup;
  offer.Open(5.0f, 3, [] {}, [] {});
  ASSERT_TRUE(FramesUntilSquareShows());
  EXPECT_TRUE(ads->SquarePopupOpen());
  offer.Hide();
  EXPECT_FALSE(ads->SquarePopupOpen()) << "released as the popup is disabled";
  // The rate-us popup stays active when hidden: it lets go after that frame's updates.
  OpenRateUs();
  EXPECT_TRUE(ads->SquarePopupOpen());
  flow->rateUs->Hide();
  Frames(1);
  EXPECT_FALSE(ads->SquarePopupOpen());
}

}  // namespace
