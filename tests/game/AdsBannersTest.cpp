/*
 * Checks when the bottom banner and the square popup banner are on screen, where the square one is
 * placed, and how failed loads and clicks are reported. Questions about pages and popups are
 * static calls answered from the remote values, so those tests need no rig. The others create the
 * manager through an AdsRig, step frames until the simulated network has answered, and then look
 * at a snapshot of what it shows. Screen, game state and remote source are shared by the process,
 * which is why the fixture resets before and after a test.
 */
#include <gtest/gtest.h>

#include "AdsRig.h"
#include "tests/support/LogCapture.h"
#include "Core/GameFlowController.h"
#include "RemoteConfigFixture.h"
#include "Services/AnalyticsTracker.h"
#include "UI/OrientationController.h"
#include "engine/render/Screen.h"

namespace {

using Core::GameFlowController;
using Core::GameState;

class AdsBannersTest : public RemoteConfigFixture {
 protected:
  AdsBannersTest() {
    ResetProcessState();
    // Installed after the reset, so that the reset cannot take the test's source away again.
    Services::FirebaseService::SetRemoteSource(Remote);
  }
  ~AdsBannersTest() override { ResetProcessState(); }

  // The banners the ad network has on screen now.
  static Platform::AdStage Stage(AdsRig& rig) {
    // The snapshot is a copy. It does not follow later frames, so take a new one after each step
    // that may change the banners.
    Platform::AdStage stage;
    rig.network.Snapshot(stage);
    return stage;
  }
  // Looks for the standard size, so a square banner on screen does not count as the bottom one.
  static bool BottomShowing(AdsRig& rig) {
    const Platform::AdStage stage = Stage(rig);
    for (int i = 0; i < stage.bannerCount; ++i)
      if (stage.banners[i].size == Platform::BannerSize::Standard) return true;
    return false;
  }
};

TEST_F(AdsBannersTest, PagesFollowTheRemoteSwitchesAndInvalidJsonLeavesThemOn) {
  EXPECT_TRUE(Ads::AdsManager::BannerSpaceNeeded());
  Remote->Set("banner_placements", R"({"gameplay": false, "unknown": false})");
  // The test gives a changed placement value one second of engine time to take effect before it
  // asks.
  Engine::Time::Advance(1.0);
  struct Case {
    GameState page;
    bool banner;
  };
  for (const Case c : {Case{GameState::Menu, true}, Case{GameState::Playing, false}, Case{GameState::Dead, true},
                       Case{GameState::Themes, true}, Case{GameState::Skins, true}, Case{GameState::Settings, true}})
    EXPECT_EQ(Ads::AdsManager::BannerOnPage(c.page), c.banner) << static_cast<int>(c.page);
  // The new value replaces the old one as a whole. "gameplay" is no longer mentioned, so Playing
  // is on again, while "game_over" switches off both Dead and Themes.
  Remote->Set("banner_placements", R"({"game_over": false})");
  Engine::Time::Advance(1.0);
  EXPECT_FALSE(Ads::AdsManager::BannerOnPage(GameState::Dead));
  EXPECT_FALSE(Ads::AdsManager::BannerOnPage(GameState::Themes));
  EXPECT_TRUE(Ads::AdsManager::BannerOnPage(GameState::Playing));

  LogCapture log;
  Remote->Set("banner_placements", "{gameplay: false");
  // The broken value is met again over three seconds, yet it must be reported once and not on
  // every query.
  for (int second = 0; second < 3; ++second) {
    Engine::Time::Advance(1.0);
    EXPECT_TRUE(Ads::AdsManager::BannerOnPage(GameState::Playing));
  }
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_TRUE(log.Warnings()[0].starts_with("[Ads] banner_placements is not valid JSON, banners stay on: "));
}

TEST_F(AdsBannersTest, SquarePopupsFollowTheirSwitches) {
  Remote->Set("popup_square_banner", R"({"rate_us": false})");
  EXPECT_TRUE(Ads::AdsManager::SquareBannerOn("revive"));
  EXPECT_TRUE(Ads::AdsManager::SquareBannerOn("big_snake"));
  EXPECT_FALSE(Ads::AdsManager::SquareBannerOn("rate_us"));
  // A placement left out of the JSON stays on if it is a known popup, like "revive". An empty or
  // unknown name is off, so a new popup has to be made known to the manager first.
  EXPECT_FALSE(Ads::AdsManager::SquareBannerOn(""));
  EXPECT_FALSE(Ads::AdsManager::SquareBannerOn("settings"));
}

TEST_F(AdsBannersTest, TheBottomBannerGivesWayToSquarePopupsAndFullScreenAdverts) {
  AdsRig rig;
  Ads::AdsManager& ads = rig.Create();
  ASSERT_TRUE(rig.Ready());
  ASSERT_TRUE(rig.FramesUntil([&] { return BottomShowing(rig); }));

  // The addresses of these two variables identify the popups that hold the square banner; their
  // values are not used. The banner stays until the last holder closes.
  int popupA = 0, popupB = 0;
  ads.OpenSquareBanner(&popupA, "revive");
  ads.OpenSquareBanner(&popupB, "rate_us");
  ASSERT_TRUE(rig.FramesUntil([&] { return ads.SquareBannerShowing(); }));
  EXPECT_FALSE(BottomShowing(rig));
  ads.CloseSquareBanner(&popupA);
  EXPECT_TRUE(ads.SquareBannerShowing());
  ads.CloseSquareBanner(&popupB);
  EXPECT_FALSE(ads.SquareBannerShowing());
  // No frame runs between the close and this check: the bottom banner must come back within the
  // call itself.
  EXPECT_TRUE(BottomShowing(rig));

  // During a full-screen advert neither shows; afterwards the bottom one returns at once, the
  // square one on the next frame.
  ads.OpenSquareBanner(&popupA, "revive");
  rig.Frame();
  ads.CloseSquareBanner(&popupA);
  // The interstitial loads on the network's threads; on a busy machine it may still be on its way.
  ASSERT_TRUE(rig.FramesUntil([&] { return ads.ShowInterstitial("match_end"); }));
  // A popup opened during the advert is remembered but shows nothing yet, so the stage holds no
  // banner at all. It gets its banner once the advert has closed.
  ads.OpenSquareBanner(&popupA, "revive");
  rig.Frame();
  EXPECT_EQ(Stage(rig).bannerCount, 0);
  rig.CloseShownAdvert(false);
  ASSERT_TRUE(rig.FramesUntil([&] { return !ads.IsFullScreenAdShowing(); }));
  EXPECT_TRUE(ads.SquareBannerShowing());
  ads.CloseSquareBanner(&popupA);
  EXPECT_TRUE(BottomShowing(rig));

  // A page without the banner hides it when the page changes.
  Remote->Set("banner_placements", R"({"gameplay": false})");
  rig.Frame(1.0);
  GameFlowController::SetState(GameState::Playing);
  rig.Frame();
  EXPECT_FALSE(BottomShowing(rig));
  EXPECT_FALSE(Ads::AdsManager::BannerSpaceNeeded());
}

TEST_F(AdsBannersTest, TheSquareBannerSitsAboveTheSafeBottomInPortraitAndLeftInLandscape) {
  struct Case {
    int width, height;
    Engine::Rect safe;
    float dpi;
    int leftDp, topDp;
  };
  // Density 2 (dpi 320). Portrait 1080x1920, safe bottom 100: centred, 6 dp above the safe area:
  // left (1080 - 600) / 2 / 2 = 120, top (1920 - (100 + 12 + 500)) / 2 = 654.
  // Landscape 1920x1080, safe left 80, bottom 0, height 1080: left (80 + 24) / 2 = 52,
  // y = 540 - 250 = 290, top (1080 - 790) / 2 = 145.
  for (const Case c : {Case{1080, 1920, {0, 100, 1080, 1720}, 320, 120, 654}, Case{1920, 1080, {80, 0, 1760, 1080}, 320, 52, 145}}) {
    // The screen is set before the rig exists, so the manager already finds the right size, safe
    // area and dpi when it places its first banner.
    Engine::Screen::Set(c.width, c.height, c.dpi, c.safe);
    Platform::AdNetworkConfig config = InstantAdNetwork();
    config.deviceScale = 0;  // the SDK cannot tell: the screen's dpi decides
    AdsRig rig(config);
    Ads::AdsManager& ads = rig.Create();
    ASSERT_TRUE(rig.Ready());
    // Density is dpi / 160, here 320 / 160 = 2.
    EXPECT_FLOAT_EQ(Ads::AdsManager::Density(), 2.0f);
    int popup = 0;
    ads.OpenSquareBanner(&popup, "revive");
    ASSERT_TRUE(rig.FramesUntil([&] { return ads.SquareBannerShowing(); }));
    const Platform::AdStage stage = Stage(rig);
    ASSERT_EQ(stage.bannerCount, 1);
    EXPECT_FALSE(stage.banners[0].bottom);
    EXPECT_EQ(stage.banners[0].leftDp, c.leftDp);
    EXPECT_EQ(stage.banners[0].topDp, c.topDp);
  }
}

TEST_F(AdsBannersTest, RotatingMovesTheVisibleSquareBannerWithinAFrame) {
  Engine::Screen::Set(1080, 1920, 160, {0, 0, 1080, 1920});
  AdsRig rig;
  Ads::AdsManager& ads = rig.Create();
  ASSERT_TRUE(rig.Ready());
  int popup = 0;
  ads.OpenSquareBanner(&popup, "big_snake");
  ASSERT_TRUE(rig.FramesUntil([&] { return ads.SquareBannerShowing(); }));
  // At 160 dpi one dp is one pixel and the banner is 300 x 250. In portrait it is centred: (1080 -
  // 300) / 2 = 390.
  EXPECT_EQ(Stage(rig).banners[0].leftDp, 390);
  Engine::Screen::Set(1920, 1080, 160, {0, 0, 1920, 1080});
  rig.Frame();
  const Platform::AdStage stage = Stage(rig);
  // In landscape it keeps 12 dp from the left edge and is centred vertically: (1080 - 250) / 2 =
  // 415.
  EXPECT_EQ(stage.banners[0].leftDp, 12);
  EXPECT_EQ(stage.banners[0].topDp, 415);
}

TEST_F(AdsBannersTest, FailedBannerLoadsRetryAndReportOnce) {
  Platform::AdNetworkConfig failing = InstantAdNetwork();
  failing.failure = Platform::AdNetworkConfig::Failure::NoFill;
  AdsRig rig(failing);
  rig.Create();
  ASSERT_TRUE(rig.FramesUntil([&] { return rig.Count("[Ads] Square banner failed to load: No fill.") == 1; }));
  ASSERT_TRUE(rig.FramesUntil([&] { return rig.Count("[Ads] Banner failed to load: No fill.") == 1; }));
  // The first retry comes after 2 s and the next one 4 s later. Each failure is logged again, but
  // the analytics event is sent once for the whole run of failures.
  rig.Frame(2.0);
  ASSERT_TRUE(rig.FramesUntil([&] { return rig.Count("[Ads] Banner failed to load: No fill.") == 2; }));
  EXPECT_EQ(rig.Events("ad_load_failed", {{"ad_format", "banner"}}), 1);
  EXPECT_EQ(rig.Events("ad_load_failed", {{"ad_format", "square_banner"}}), 1);
  // The network must recover before the clock moves, or the retry at 4 s would fail as well and
  // the wait would grow.
  rig.network.SetConfig(InstantAdNetwork());
  rig.Frame(4.0);
  ASSERT_TRUE(rig.FramesUntil([&] { return BottomShowing(rig); }));
}

TEST_F(AdsBannersTest, DisabledBannersStayHiddenUntilEnabled) {
  AdsRig rig;
  Ads::AdsManager& ads = rig.Create();
  // Switched off before the network is ready, so that no banner can appear in between.
  ads.SetBannersEnabled(false);
  ASSERT_TRUE(rig.Ready());
  rig.Settle();
  EXPECT_EQ(Stage(rig).bannerCount, 0);
  EXPECT_TRUE(Ads::AdsManager::BannerSpaceNeeded());  // the layout keeps the room regardless
  ads.SetBannersEnabled(true);
  ASSERT_TRUE(rig.FramesUntil([&] { return BottomShowing(rig); }));
}

TEST_F(AdsBannersTest, ABannerClickIsLoggedWithTheScreenItWasOn) {
  AdsRig rig;
  rig.Create();
  ASSERT_TRUE(rig.FramesUntil([&] { return BottomShowing(rig); }));
  Services::AnalyticsTracker::StateName = [] { return std::string_view("skins"); };
  Stage(rig);
  rig.network.ClickBanner(0);
  // EXPECT rather than ASSERT: a failure must not leave the test before the next line clears the
  // static hook.
  EXPECT_TRUE(rig.FramesUntil([&] { return rig.Events("ad_clicked", {{"ad_format", "banner"}, {"placement", "skins"}}) == 1; }));
  Services::AnalyticsTracker::StateName = nullptr;
}

}  // namespace
