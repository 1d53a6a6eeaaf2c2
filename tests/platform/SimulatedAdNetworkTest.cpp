/*
 * Drives a simulated advert network with delays of milliseconds and checks its answers, its
 * full-screen rules and its configuration. Loads are answered on the network's own thread, so the
 * tests collect results through promises, atomics or a mutex and wait with a deadline. An advert
 * comes out of Load, gets its callbacks before the Show whose events are awaited, and is closed
 * through the network rather than through itself. The last test needs no network: it feeds flags
 * and JSON straight to the configuration.
 */
#include "platform/ads/SimulatedAdNetwork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/support/Eventually.h"

namespace {

using Platform::AdError;
using Platform::AdNetworkConfig;
using Platform::FullScreenFormat;
using Platform::SimulatedAdNetwork;

constexpr const char* Known = "ca-app-pub-1234567890123456/1234567890";

// The waits further down rest on these times. The close button and the reward both come 50 ms
// after showing, so a check within 40 ms is before them and a sleep of 80 ms is past them. Change
// one and the matching waits must change too.
AdNetworkConfig Fast() {
  AdNetworkConfig config;
  config.latencySeconds = 0.01;
  config.startSeconds = 0;
  config.closeAfterSeconds = 0.05;
  config.rewardSeconds = 0.05;
  config.knownAdUnits = {Known};
  return config;
}

// What one Load reported and the thread it was reported on. A test expects either an advert or an
// error, not both.
struct LoadAnswer {
  std::shared_ptr<Platform::FullScreenAd> ad;
  std::optional<AdError> error;
  std::thread::id thread;
};

// Turns the asynchronous Load into a blocking call. The callback refers to the promise on this
// stack frame; if the two seconds pass, the expectation fails but get() goes on waiting, so the
// frame does not vanish under a callback that is still to come. A second answer to the same load
// would make set_value throw.
LoadAnswer LoadAndWait(SimulatedAdNetwork& network, FullScreenFormat format, const std::string& unit) {
  std::promise<LoadAnswer> answer;
  network.Load(format, unit, [&](std::shared_ptr<Platform::FullScreenAd> ad, std::optional<AdError> error) {
    answer.set_value({std::move(ad), std::move(error), std::this_thread::get_id()});
  });
  auto future = answer.get_future();
  EXPECT_EQ(future.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  return future.get();
}

TEST(SimulatedAdNetworkTest, AnswersOnItsOwnThreadAndRefusesIdsItDoesNotKnow) {
  SimulatedAdNetwork network(Fast());
  struct Case {
    std::string unit;
    int code;
  };
  // A code of -1 means an advert is expected. The sample id is accepted without being listed in
  // the configuration. The refused ids differ from the known one in small ways: another last
  // digit, 15 digits instead of 16 before the slash, a leading space, and nothing at all.
  for (const Case& c : {Case{Known, -1}, Case{SimulatedAdNetwork::SampleRewarded, -1},
                        Case{"ca-app-pub-1234567890123456/1234567899", AdError::InvalidRequest},
                        Case{"ca-app-pub-123456789012345/1234567890", AdError::InvalidRequest},
                        Case{" ca-app-pub-1234567890123456/1234567890", AdError::InvalidRequest}, Case{"", AdError::InvalidRequest}}) {
    SCOPED_TRACE(c.unit);
    const LoadAnswer answer = LoadAndWait(network, FullScreenFormat::Rewarded, c.unit);
    EXPECT_NE(answer.thread, std::this_thread::get_id());
    if (c.code < 0) {
      EXPECT_TRUE(answer.ad && !answer.error);
    } else {
      ASSERT_TRUE(answer.error);
      EXPECT_EQ(answer.error->code, c.code);
      EXPECT_FALSE(answer.ad);
    }
  }
}

TEST(SimulatedAdNetworkTest, FailureModesAndFillRate) {
  struct Case {
    AdNetworkConfig::Failure failure;
    int code;
  };
  for (const Case c : {Case{AdNetworkConfig::Failure::NoFill, AdError::NoFill}, Case{AdNetworkConfig::Failure::Network, AdError::NetworkError},
                       Case{AdNetworkConfig::Failure::Timeout, AdError::Timeout}}) {
    AdNetworkConfig config = Fast();
    config.failure = c.failure;
    config.timeoutSeconds = 0.05;
    SimulatedAdNetwork network(config);
    const auto started = std::chrono::steady_clock::now();
    const LoadAnswer answer = LoadAndWait(network, FullScreenFormat::Interstitial, Known);
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->code, c.code);
    if (c.failure == AdNetworkConfig::Failure::Timeout) {
      // The timeout is 50 ms; the bound sits 5 ms lower to leave room for timer rounding.
      EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(45));
    }
  }
  // With half the loads filled, 200 of them should give about 100 adverts. If the draws are
  // independent the standard deviation is about 7, so 60 and 140 lie more than five deviations
  // away and a chance failure is very rare. Latency is zero because the loads run one after
  // another.
  AdNetworkConfig half = Fast();
  half.latencySeconds = 0;
  half.fill = 0.5;
  SimulatedAdNetwork network(half);
  int filled = 0;
  for (int i = 0; i < 200; ++i) filled += LoadAndWait(network, FullScreenFormat::Interstitial, Known).ad ? 1 : 0;
  EXPECT_GT(filled, 60);
  EXPECT_LT(filled, 140);
}

TEST(SimulatedAdNetworkTest, RewardOnlyWhenWatchedToTheEndAndTheCloseButtonWaits) {
  SimulatedAdNetwork network(Fast());
  // The first round waits for the reward before closing; the second closes straight after showing,
  // well inside the 50 ms, and must end without a reward.
  for (const bool watch : {true, false}) {
    SCOPED_TRACE(watch);
    const LoadAnswer answer = LoadAndWait(network, FullScreenFormat::Rewarded, Known);
    ASSERT_TRUE(answer.ad);
    std::promise<void> closed;
    std::atomic<bool> rewarded{false};
    Platform::FullScreenAd::Callbacks callbacks;
    callbacks.onClosed = [&] { closed.set_value(); };
    answer.ad->SetCallbacks(callbacks);
    ASSERT_TRUE(answer.ad->CanShow());
    answer.ad->Show([&] { rewarded = true; });
    EXPECT_FALSE(answer.ad->CanShow());
    // Watched to the end: the reward comes once its time is up, however late the network's
    // thread gets to it.
    if (watch) {
      ASSERT_TRUE(Testing::Eventually([&] { return rewarded.load(); }));
    }
    network.CloseFullScreen();  // a rewarded advert can always be closed, early or not
    ASSERT_EQ(closed.get_future().wait_for(std::chrono::seconds(2)), std::future_status::ready);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));  // past the reward's time: none after the close
    EXPECT_EQ(rewarded.load(), watch);
  }

  const LoadAnswer interstitial = LoadAndWait(network, FullScreenFormat::Interstitial, Known);
  // Taken before Show, and compared after Snapshot, so the measured time is never shorter than the
  // time the advert was up. Under 40 ms therefore proves that the early close came before the
  // button's 50 ms.
  const auto shownAt = std::chrono::steady_clock::now();
  interstitial.ad->Show(nullptr);
  network.CloseFullScreen();
  Platform::AdStage stage;
  network.Snapshot(stage);
  // Only if this thread got here before the close button's time (a loaded machine may not).
  if (std::chrono::steady_clock::now() - shownAt < std::chrono::milliseconds(40)) {
    EXPECT_TRUE(stage.fullScreen.showing) << "closed before its close button appeared";
  }
  // The close is tried again on each poll, so attempts made before the button appears do no harm
  // and the first one after it ends the showing.
  EXPECT_TRUE(Testing::Eventually([&] {
    network.CloseFullScreen();
    network.Snapshot(stage);
    return !stage.fullScreen.showing;
  })) << "the close button never appeared";

  // A shown advert cannot be shown again.
  std::promise<AdError> failed;
  Platform::FullScreenAd::Callbacks callbacks;
  callbacks.onShowFailed = [&](const AdError& error) { failed.set_value(error); };
  interstitial.ad->SetCallbacks(callbacks);
  interstitial.ad->Show(nullptr);
  auto future = failed.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  EXPECT_EQ(future.get().code, AdError::AlreadyUsed);
}

TEST(SimulatedAdNetworkTest, ImpressionsReportRevenue) {
  SimulatedAdNetwork network(Fast());
  const LoadAnswer answer = LoadAndWait(network, FullScreenFormat::Interstitial, Known);
  std::promise<Platform::AdValue> paid;
  Platform::FullScreenAd::Callbacks callbacks;
  // The promise takes one value, so this also relies on a showing being paid for once.
  callbacks.onPaid = [&](const Platform::AdValue& value) { paid.set_value(value); };
  answer.ad->SetCallbacks(callbacks);
  answer.ad->Show(nullptr);
  auto future = paid.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(3)), std::future_status::ready);
  const Platform::AdValue value = future.get();
  EXPECT_GT(value.valueMicros, 0);
  EXPECT_EQ(value.currencyCode, "USD");
  EXPECT_STREQ(Platform::PrecisionName(value.precision), "ESTIMATED");
  EXPECT_EQ(answer.ad->SourceName(), SimulatedAdNetwork::SourceName);
}

TEST(SimulatedAdNetworkTest, FocusLostForAWhileOrMinimisedIsTheBackground) {
  AdNetworkConfig config = Fast();
  config.backgroundAfterSeconds = 0.05;
  SimulatedAdNetwork network(config);
  std::mutex mutex;
  std::vector<bool> changes;
  network.SetAppStateListener([&](bool foreground) {
    std::lock_guard lock(mutex);
    changes.push_back(foreground);
  });
  // Waits 100 ms, twice the 50 ms after which lost focus counts as leaving, then copies the list
  // under the lock because the listener may still be adding to it.
  const auto seen = [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::lock_guard lock(mutex);
    return changes;
  };
  network.WindowFocusChanged(false, false);
  network.WindowFocusChanged(true, false);  // a short look elsewhere is not leaving
  EXPECT_TRUE(seen().empty());
  network.WindowFocusChanged(false, false);
  EXPECT_EQ(seen(), std::vector<bool>{false});
  network.WindowFocusChanged(true, false);
  // Being minimised counts at once. Focus returns on the next line without a wait, yet the list
  // still gains a false and then a true after the true from the line before.
  network.WindowFocusChanged(false, true);
  network.WindowFocusChanged(true, false);
  EXPECT_EQ(seen(), (std::vector<bool>{false, true, false, true}));
}

TEST(SimulatedAdNetworkTest, DestroyedAdvertsAndAGoneNetworkCallNothing) {
  // Lives outside the block because the callbacks refer to it until the network is gone.
  std::atomic<int> calls{0};
  {
    SimulatedAdNetwork network(Fast());
    auto banner = network.CreateBanner(Known, Platform::BannerSize::Standard);
    Platform::BannerAd::Callbacks callbacks;
    callbacks.onLoaded = [&] { ++calls; };
    banner->SetCallbacks(callbacks);
    banner->Load();
    banner->Destroy();
    // Five times the 10 ms latency, so a load that outlived Destroy would have reported by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(calls.load(), 0);
    banner = network.CreateBanner(Known, Platform::BannerSize::Standard);
    banner->SetCallbacks(callbacks);
    banner->Load();  // still in flight when the network goes
  }
  // One call is allowed, since the second load may finish before the network's destructor runs.
  EXPECT_LE(calls.load(), 1);
}

TEST(AdNetworkConfigTest, FlagsAndJsonSetTheBehaviour) {
  AdNetworkConfig config;
  std::string error;
  EXPECT_TRUE(config.ApplyFlag("fill=0.8,latency=0.5,failure=network", error));
  EXPECT_DOUBLE_EQ(config.fill, 0.8);
  EXPECT_DOUBLE_EQ(config.latencySeconds, 0.5);
  EXPECT_EQ(config.failure, AdNetworkConfig::Failure::Network);
  // In turn: above the range, below the range, an unknown key, a key without a value, an unknown
  // failure name, and text where a number belongs.
  for (const char* bad : {"fill=1.5", "latency=-1", "speed=3", "fill", "failure=sometimes", "reward=abc"}) {
    error.clear();
    EXPECT_FALSE(config.ApplyFlag(bad, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  EXPECT_DOUBLE_EQ(config.fill, 0.8) << "a refused flag changes nothing";
  error.clear();
  // JSON is handled more leniently than a flag: the unknown key is named in the error, while the
  // known ones beside it still take effect.
  config.ApplyJson(nlohmann::json::parse(R"({"fill": 0.25, "reward": 3, "failure": "no_fill", "colour": "red"})"), error);
  EXPECT_DOUBLE_EQ(config.fill, 0.25);
  EXPECT_DOUBLE_EQ(config.rewardSeconds, 3.0);
  EXPECT_EQ(config.failure, AdNetworkConfig::Failure::NoFill);
  EXPECT_NE(error.find("colour"), std::string::npos);
}

}  // namespace
