/*
 * Tests the adverts that cover the whole screen: interstitial, rewarded, app-open and splash. A
 * test creates the manager, steps frames until the simulated network has loaded, shows an advert,
 * closes it through the rig and checks game time, callbacks, log and analytics events. Pacing and
 * retries run on the engine clock that rig.Frame advances, while absences and the age of an
 * app-open advert use the replaceable UtcNowTicks clock. The last two tests cover GamesSchedule,
 * which decides after how many games something is due.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "AdsRig.h"
#include "Settings/PlayerPrefsKeys.h"
#include "RemoteConfigFixture.h"
#include "Services/GamesSchedule.h"
#include "engine/audio/Audio.h"
#include "engine/core/PlayerPrefs.h"

namespace {

// Also resets in the middle of a test: the splash cases each need a fresh process, so Reset is a
// method and not just constructor code.
class AdsFullScreenTest : public RemoteConfigFixture {
 protected:
  AdsFullScreenTest() { Reset(); }
  ~AdsFullScreenTest() override { ResetProcessState(); }
  // Start-up state, with the test's remote source still installed.
  void Reset() {
    ResetProcessState();
    Services::FirebaseService::SetRemoteSource(Remote);
  }
};

TEST_F(AdsFullScreenTest, InterstitialFreezesTheGameAndIsPacedAfterItCloses) {
  AdsRig rig;
  Ads::AdsManager& ads = rig.Create();
  ASSERT_TRUE(rig.Ready());
  // The condition itself shows the advert. FramesUntil stops at the first success, so it is shown
  // once, as soon as it has loaded.
  ASSERT_TRUE(rig.FramesUntil([&] { return ads.ShowInterstitial("match_end"); }));
  EXPECT_TRUE(ads.IsFullScreenAdShowing());
  // Not ready although it may have loaded: one full-screen advert blocks the others.
  EXPECT_FALSE(ads.IsRewardedReady());
  EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(Engine::Audio::IsPaused());
  EXPECT_FALSE(ads.ShowInterstitial("match_end"));
  rig.CloseShownAdvert(false);
  ASSERT_TRUE(rig.FramesUntil([&] { return !ads.IsFullScreenAdShowing(); }));
  EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(Engine::Audio::IsPaused());
  EXPECT_EQ(rig.Events("ad_show", {{"ad_format", "interstitial"}, {"placement", "match_end"}}), 1);
  EXPECT_EQ(rig.Events("ad_closed", {{"ad_format", "interstitial"}, {"placement", "match_end"}}), 1);

  // The next interstitial has loaded, but the gap of 30 s of real time holds it back.
  rig.Settle();
  // 29.9 s and then 0.1 s reach the gap exactly. This holds only while Settle moves the clock by
  // less than 0.1 s.
  rig.Frame(29.9);
  EXPECT_FALSE(ads.ShowInterstitial("match_end"));
  // A rewarded advert is not paced.
  EXPECT_TRUE(ads.IsRewardedReady());
  rig.Frame(0.1);
  EXPECT_TRUE(ads.ShowInterstitial("match_end"));
}

TEST_F(AdsFullScreenTest, RewardedPaysOnlyWhenWatchedToTheEndAndAfterTheGameResumed) {
  AdsRig rig;
  Ads::AdsManager& ads = rig.Create();
  ASSERT_TRUE(rig.Ready());
  // A scale other than 1 shows that closing restores the value from before the advert, and does so
  // before the callback runs.
  Engine::Time::SetTimeScale(0.5f);

  struct Case {
    bool watch;
    bool expected;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.watch ? "watched" : "closed early");
    ASSERT_TRUE(rig.FramesUntil([&] { return ads.IsRewardedReady(); }));
    int calls = 0;
    // Starts as the opposite of the expected result, so a callback that does not deliver the right
    // value fails the test.
    bool earned = !c.expected;
    float timeScaleAtCallback = -1;
    ASSERT_TRUE(ads.ShowRewarded(
        [&](bool result) {
          ++calls;
          earned = result;
          timeScaleAtCallback = Engine::Time::TimeScale();
        },
        "revive"));
    rig.CloseShownAdvert(c.watch);
    ASSERT_TRUE(rig.FramesUntil([&] { return calls > 0; }));
    // Extra frames after the first call would reveal a second payment.
    rig.Settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(earned, c.expected);
    EXPECT_EQ(timeScaleAtCallback, 0.5f);
  }
  EXPECT_EQ(rig.Events("ad_reward_earned", {{"placement", "revive"}}), 1);
}

TEST_F(AdsFullScreenTest, NothingIsShownWhileNothingHasLoaded) {
  Platform::AdNetworkConfig config = InstantAdNetwork();
  config.failure = Platform::AdNetworkConfig::Failure::NoFill;
  AdsRig rig(config);
  Ads::AdsManager& ads = rig.Create();
  ASSERT_TRUE(rig.FramesUntil([&] { return rig.Count("Rewarded failed to load: No fill.") > 0; }));
  bool called = false;
  // A refused show returns false and drops the callback, so callers must handle the false
  // themselves and not wait for a result.
  EXPECT_FALSE(ads.ShowRewarded([&](bool) { called = true; }, "revive"));
  EXPECT_FALSE(ads.ShowInterstitial("match_end"));
  EXPECT_FALSE(ads.IsRewardedReady());
  rig.Settle();
  EXPECT_FALSE(called);
}

TEST_F(AdsFullScreenTest, FailedLoadsBackOffAndReportOncePerRunOfFailures) {
  Platform::AdNetworkConfig failing = InstantAdNetwork();
  failing.failure = Platform::AdNetworkConfig::Failure::Network;
  AdsRig rig(failing);
  Ads::AdsManager& ads = rig.Create();
  const std::string warning = "[Ads] Interstitial failed to load: Network error.";
  ASSERT_TRUE(rig.FramesUntil([&] { return rig.Count(warning) == 1; }));
  // Each wait is twice the one before. For 4 s: nothing new at 3.95 s, one more warning at 4 s.
  // Settle in between gives a retry made too early the time to report.
  for (const double wait : {2.0, 4.0, 8.0, 16.0}) {
    SCOPED_TRACE(wait);
    const int before = rig.Count(warning);
    rig.Frame(wait - 0.05);
    rig.Settle();
    EXPECT_EQ(rig.Count(warning), before) << "retried too early";
    rig.Frame(0.05);
    ASSERT_TRUE(rig.FramesUntil([&] { return rig.Count(warning) == before + 1; }));
  }
  // Five failures so far, the first load and four retries, but a single event.
  EXPECT_EQ(rig.Events("ad_load_failed", {{"ad_format", "interstitial"}}), 1);

  // The 32 s retry succeeds; a later failure starts a new run, reported again, waiting 2 s.
  rig.network.SetConfig(InstantAdNetwork());
  rig.Frame(32.0);
  ASSERT_TRUE(rig.FramesUntil([&] { return ads.ShowInterstitial("match_end"); }));
  // Set while the advert is still open, because closing it starts the next load and that one has
  // to fail.
  rig.network.SetConfig(failing);
  rig.CloseShownAdvert(false);
  ASSERT_TRUE(rig.FramesUntil([&] { return rig.Events("ad_load_failed", {{"ad_format", "interstitial"}}) == 2; }));
  // The success in between has reset the wait, so the next retry comes after 2 s again and not
  // after 64.
  const int before = rig.Count(warning);
  rig.Frame(2.0);
  ASSERT_TRUE(rig.FramesUntil([&] { return rig.Count(warning) == before + 1; }));
}

TEST_F(AdsFullScreenTest, AppOpenOnReturnSkipsAdClicksAndTheGamesOwnScreens) {
  // Static, so the hook needs no capture and stays valid after the test has returned.
  static std::atomic<std::int64_t> now{1'000'000 * Ads::AdsManager::TicksPerSecond};
  Ads::AdsManager::UtcNowTicks = [] { return now.load(); };
  const auto seconds = [](double s) { now += static_cast<std::int64_t>(s * Ads::AdsManager::TicksPerSecond); };
  Platform::AdNetworkConfig config = InstantAdNetwork();
  config.backgroundAfterSeconds = 0;
  AdsRig rig(config);
  Ads::AdsManager& ads = rig.Create();
  ASSERT_TRUE(rig.Ready());
  rig.Settle();

  // Leaves the app, lets the wall clock run, comes back and tells whether an advert appeared. A
  // shown one is closed and the pacing gap passed, so that one trip does not influence the next.
  const auto tripAway = [&](double awaySeconds) {
    rig.network.WindowFocusChanged(false, true);
    rig.Settle();
    seconds(awaySeconds);
    rig.network.WindowFocusChanged(true, false);
    rig.Settle();
    const bool shown = ads.IsFullScreenAdShowing();
    if (shown) {
      rig.CloseShownAdvert(false);
      rig.FramesUntil([&] { return !ads.IsFullScreenAdShowing(); });
      rig.Frame(31.0);  // past the pacing gap
      rig.Settle();
    }
    return shown;
  };

  // An ad click, then away within 3 s: no app-open advert on return.
  ASSERT_TRUE(rig.FramesUntil([&] { return ads.ShowInterstitial("match_end"); }));
  rig.network.ClickFullScreen();
  rig.Settle();
  rig.CloseShownAdvert(false);
  rig.FramesUntil([&] { return !ads.IsFullScreenAdShowing(); });
  // Passes the pacing gap on the engine clock, so that pacing cannot be the reason for the missing
  // advert. The wall clock moves by just 2 s and stays within the 3 s after the click.
  rig.Frame(31.0);
  seconds(2.0);
  EXPECT_FALSE(tripAway(60));
  // Leaving for the store review: none, however long the absence; the next trip shows one.
  seconds(10);
  Ads::AdsManager::SuppressAppOpenOnReturn();
  // The suppression must still hold 20 s later, well beyond the 3 s allowed for a click. It covers
  // one return: the second trip shows an advert again.
  seconds(20);
  EXPECT_FALSE(tripAway(3600));
  EXPECT_TRUE(tripAway(60));
  EXPECT_EQ(rig.Events("ad_show", {{"ad_format", "app_open"}, {"placement", "resume"}}), 1);

  // An app-open advert older than 4 hours is replaced, not shown.
  seconds(4 * 3600 + 1);
  // The trip finds the stale advert and requests a new one, which has loaded by the time of the
  // second trip.
  EXPECT_FALSE(tripAway(1));
  rig.Settle();
  EXPECT_TRUE(tripAway(1));
}

TEST_F(AdsFullScreenTest, SplashFollowsItsRemoteSettingsAndShowsAtMostOnce) {
  struct Case {
    const char* setting;
    int launch;
    bool shown;
    const char* format;
  };
  // The setting reads as switch, first launch, format: 1 is an interstitial, 2 an app-open advert.
  // "1,3,2" stays silent at launch 2 and shows an app-open advert at launch 3. With no setting the
  // result is an interstitial from launch 2 on.
  for (const Case c : {Case{"", 1, false, ""}, Case{"", 2, true, "interstitial"}, Case{"1,3,2", 2, false, ""},
                       Case{"1,3,2", 3, true, "app_open"}, Case{"0,0,1", 9, false, ""}, Case{"1,0,1", 1, true, "interstitial"}}) {
    SCOPED_TRACE(std::string(c.setting) + " launch " + std::to_string(c.launch));
    Reset();
    // Reset keeps the same remote source, so a value from an earlier case has to be cleared here.
    if (*c.setting) Remote->Set("splash_interstitial_ad", c.setting);
    else Remote->Clear();
    Engine::PlayerPrefs::SetInt("launch_count", c.launch);
    AdsRig rig;
    Ads::AdsManager& ads = rig.Create();
    ASSERT_TRUE(rig.FramesUntil([&] { return ads.IsSdkReady(); }));
    ASSERT_TRUE(rig.FramesUntil([&] { return !ads.IsSplashInterstitialLoading(); }));
    EXPECT_EQ(ads.ShowSplashInterstitial(), c.shown);
    EXPECT_FALSE(ads.IsSplashInterstitialLoading());
    if (c.shown) {
      EXPECT_EQ(rig.Events("ad_show", {{"ad_format", c.format}, {"placement", "splash"}}), 1);
      rig.CloseShownAdvert(false);
      ASSERT_TRUE(rig.FramesUntil([&] { return !ads.IsFullScreenAdShowing(); }));
      // Well past the 30 s gap, so the refusal below comes from the once-only rule and not from
      // pacing.
      rig.Frame(60);
      EXPECT_FALSE(ads.ShowSplashInterstitial());
    }
  }
}

TEST_F(AdsFullScreenTest, SplashArrivingAfterLoadingEndedIsReleasedUnseen) {
  Platform::AdNetworkConfig slow = InstantAdNetwork();
  slow.latencySeconds = 0.05;
  Engine::PlayerPrefs::SetInt("launch_count", 5);
  AdsRig rig(slow);
  Ads::AdsManager& ads = rig.Create();
  ASSERT_TRUE(rig.FramesUntil([&] { return ads.IsSdkReady(); }));
  EXPECT_TRUE(ads.IsSplashInterstitialLoading());
  // Asking while the splash is still loading returns false and ends the splash phase. An advert
  // that arrives afterwards must not pop up over the game.
  EXPECT_FALSE(ads.ShowSplashInterstitial());
  // The rewarded advert has the same delay, so its arrival is the sign that the late splash has
  // had time to arrive too.
  ASSERT_TRUE(rig.FramesUntil([&] { return ads.IsRewardedReady(); }));
  rig.Settle();
  Platform::AdStage stage;
  rig.network.Snapshot(stage);
  EXPECT_FALSE(stage.fullScreen.showing);
  EXPECT_FALSE(ads.ShowSplashInterstitial());
}

// The ad network as it is, but every full-screen request throws.
class ThrowingLoads : public Platform::SimulatedAdNetwork {
 public:
  using SimulatedAdNetwork::SimulatedAdNetwork;
  void Load(Platform::FullScreenFormat, const std::string&, LoadResult) override { throw std::runtime_error("SDK exploded"); }
};

TEST_F(AdsFullScreenTest, AThrowingSdkIsALoadFailureRetriedLikeAnyOther) {
  // Declared before the rig, so it is destroyed after the scene whose manager refers to it.
  ThrowingLoads network(InstantAdNetwork());
  AdsRig rig;  // for its consent SDK, scene and log
  Ads::AdsManager* ads = rig.scene->CreateObject("Ads")->AddComponent<Ads::AdsManager>(network, rig.consent);
  ASSERT_TRUE(rig.FramesUntil([&] { return ads->IsSdkReady(); }));
  // Three full-screen requests go out at start. A throw is logged as a failed request and then
  // takes the same path as a load that reports failure.
  EXPECT_EQ(rig.Count("[Ads] Ad request failed: SDK exploded"), 3);
  EXPECT_EQ(rig.Count("[Ads] Rewarded failed to load: SDK exploded"), 1);
  EXPECT_FALSE(ads->IsRewardedReady());
  EXPECT_FALSE(ads->ShowRewarded([](bool) {}, "revive"));
  rig.Frame(2.0);
  // The throw happens inside the request, so the second failure is there right after the frame and
  // needs no waiting.
  EXPECT_EQ(rig.Count("[Ads] Rewarded failed to load: SDK exploded"), 2);
  rig.scene.reset();
}

TEST(InterstitialScheduleTest, DefaultsAreDueAfterTwoGamesThenEveryThirdWhenShown) {
  // A plain TEST has no fixture, so it resets by itself and installs no remote source. The
  // built-in values apply: enabled, first after 2 games, then every 3.
  ResetProcessState();
  const Services::GamesSchedule schedule("interstitial_ad", "interstitial_next_at", 1, 2, 3);
  const auto play = [](int games) { Engine::PlayerPrefs::SetInt(Settings::PlayerPrefsKeys::GamesPlayed.Name, games); };
  EXPECT_TRUE(schedule.Enabled());
  play(1);
  EXPECT_FALSE(schedule.IsDue());
  play(2);
  EXPECT_TRUE(schedule.IsDue());
  // Refused at 2 (not marked): still due at 3.
  play(3);
  EXPECT_TRUE(schedule.IsDue());
  schedule.MarkShown();
  // Counted from the games played when it was shown, not from when it became due: 3 + 3 = 6.
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("interstitial_next_at", -1), 6);
  play(5);
  EXPECT_FALSE(schedule.IsDue());
  play(6);
  EXPECT_TRUE(schedule.IsDue());
}

TEST_F(AdsFullScreenTest, GamesScheduleReadsItsRemoteValuesOnEveryCall) {
  const Services::GamesSchedule schedule("big_snake_offer", "big_snake_next_at", 1, 0, 1);
  EXPECT_TRUE(schedule.IsDue());
  Remote->Set("big_snake_offer", "0,0,1");
  EXPECT_FALSE(schedule.Enabled());
  EXPECT_FALSE(schedule.IsDue());
  Remote->Set("big_snake_offer", "1,4,0");
  Engine::PlayerPrefs::SetInt(Settings::PlayerPrefsKeys::GamesPlayed.Name, 4);
  EXPECT_TRUE(schedule.IsDue());
  schedule.MarkShown();
  // The remote interval is 0, but the next one is put at 4 + 1 = 5. The step is at least one game,
  // so it cannot be due twice at the same count.
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("big_snake_next_at", -1), 5);
}

}  // namespace
