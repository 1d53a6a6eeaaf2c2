// The hand-off of ad SDK callbacks to the main thread, with SDK threads calling back while the main
// thread drains. Run under ThreadSanitizer by ./dev test.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Ads/AdUnitIds.h"
#include "Ads/AdsManager.h"
#include "Ads/MainThreadQueue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/consent/SimulatedConsentSdk.h"

namespace {

// Cuts the network's delays to nothing, or a millisecond for the reward, so that callbacks come
// thick and fast and overlap with the frames.
Platform::AdNetworkConfig Instant() {
  Platform::AdNetworkConfig config;
  config.latencySeconds = 0;
  config.startSeconds = 0;
  config.closeAfterSeconds = 0;
  config.rewardSeconds = 0.001;
  config.backgroundAfterSeconds = 0;
  config.knownAdUnits = {Ads::AdUnitIds::LiveBanner,   Ads::AdUnitIds::LiveInterstitial, Ads::AdUnitIds::LiveRewarded,
                         Ads::AdUnitIds::LiveAppOpen,  Ads::AdUnitIds::LiveSplashInterstitial,
                         Ads::AdUnitIds::LiveSplashAppOpen, Ads::AdUnitIds::LiveSquareBanner};
  return config;
}

Platform::SimulatedConsentSdk::Config NoConsentLaw() {
  Platform::SimulatedConsentSdk::Config config;
  config.regionRequiresConsent = false;
  config.latencySeconds = 0;
  return config;
}

// Time, preferences and log are global, so each test starts from a reset clock and in-memory
// preferences, and the destructor restores the log and resets the clock for whatever runs next.
class AdsCallbackThreadsTest : public ::testing::Test {
 protected:
  AdsCallbackThreadsTest() {
    Engine::Time::Reset();
    Engine::PlayerPrefs::UseInMemory();
    Engine::Log::SetQuiet(true);
    Engine::Log::SetSink([](Engine::Log::Level, std::string_view) {});
  }
  ~AdsCallbackThreadsTest() override {
    Engine::Log::SetSink(nullptr);
    Engine::Log::SetQuiet(false);
    Engine::Time::Reset();
  }

  // One turn of the game loop on a made-up clock: game time moves by 1/60 second however long the
  // frame really takes. New components start before the update, and destroyed objects go last.
  void Frame(Engine::Scene& scene) {
    Engine::Time::Advance(1.0 / 60.0);
    scene.StartPending();
    scene.UpdateAll();
    scene.FlushDestroyed();
  }
};

TEST_F(AdsCallbackThreadsTest, EveryActionPostedFromManyThreadsRunsOnceOnTheDrainingThread) {
  Ads::MainThreadQueue queue;
  constexpr int Threads = 8;
  constexpr int PerThread = 5000;
  int ran = 0;  // main thread only: a race here is what the sanitizer would report
  const std::thread::id main = std::this_thread::get_id();
  // Atomic, unlike ran, because it is written precisely when an action runs on the wrong thread.
  std::atomic<int> offMain{0};
  std::atomic<int> finished{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < Threads; ++t) {
    posters.emplace_back([&] {
      for (int i = 0; i < PerThread; ++i) {
        queue.Post([&] {
          ++ran;
          if (std::this_thread::get_id() != main) ++offMain;
          // An action may append more; it runs in the same drain.
          if (ran % 1000 == 0) queue.Post([&] { ++ran; });
        });
      }
      // Raised after the thread's last Post, so once the main thread reads 8, every outer action
      // is already in the queue.
      ++finished;
    });
  }
  while (finished.load() < Threads) queue.Drain();
  for (std::thread& poster : posters) poster.join();
  // Actions posted after the loop's last Drain but before it saw the final count are still waiting
  // here.
  queue.Drain();
  // The total expected is 8 x 5000 = 40000 posted actions plus 40 follow-ups.
  EXPECT_EQ(ran, Threads * PerThread + Threads * PerThread / 1000);
  EXPECT_EQ(offMain.load(), 0);
  EXPECT_TRUE(queue.Empty());
}

TEST_F(AdsCallbackThreadsTest, AStormOfSdkCallbacksWhileTheGameRuns) {
  // The network and the consent SDK are declared before the scene, so they outlive the manager
  // that holds on to them.
  Platform::SimulatedAdNetwork network(Instant());
  Platform::SimulatedConsentSdk consent(std::make_shared<Engine::SettingsStore>(), NoConsentLaw());
  Engine::Scene scene;
  Ads::AdsManager* ads = scene.CreateObject("Ads")->AddComponent<Ads::AdsManager>(network, consent);
  // Lets full-screen adverts follow each other without a pause.
  ads->minSecondsBetweenFullScreenAds = 0;

  std::atomic<bool> stop{false};
  std::vector<std::thread> storm;
  for (int t = 0; t < 4; ++t) {
    storm.emplace_back([&, t] {
      while (!stop.load()) {
        // The threads contradict each other on purpose: 0 and 2 report (true, false), 1 reports
        // (false, true) and 3 reports (false, false).
        network.WindowFocusChanged(t % 2 == 0, t == 1);
        network.ClickBanner(0);
        network.ClickFullScreen();
        network.CloseFullScreen();
        std::this_thread::yield();
      }
    });
  }
  // Plain ints, as the reward callback has to run on the main thread; the sanitizer would report
  // it running elsewhere.
  int rewards = 0;
  int shown = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
  while (std::chrono::steady_clock::now() < until) {
    Frame(scene);
    // Only accepted requests count as shown, and the callback counts whatever its bool says, so
    // the two totals must end up equal.
    if (ads->ShowRewarded([&](bool) { ++rewards; }, "revive")) ++shown;
    else ads->ShowInterstitial("match_end");
    int popup = 0;
    // The address of popup identifies who opened the banner, so the close has to pass the same
    // one.
    ads->OpenSquareBanner(&popup, "revive");
    ads->CloseSquareBanner(&popup);
  }
  stop = true;
  for (std::thread& thread : storm) thread.join();
  // An advert may still be up when the storm ends, so it is closed and frames run until the last
  // answer arrives. The limit turns a lost answer into a failed check instead of a hang.
  const auto settle = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while ((ads->IsFullScreenAdShowing() || rewards < shown) && std::chrono::steady_clock::now() < settle) {
    network.CloseFullScreen();
    Frame(scene);
  }
  EXPECT_GT(shown, 0);
  EXPECT_EQ(rewards, shown) << "every rewarded advert shown is answered exactly once";
  EXPECT_FALSE(ads->IsFullScreenAdShowing());
  // Anything an advert did to the time scale has to be undone by now.
  EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(AdsCallbackThreadsTest, CallbacksArrivingAfterTheManagerIsGoneAreDropped) {
  Platform::AdNetworkConfig slow = Instant();
  // Twenty milliseconds leave time to destroy the scene while loads are still under way.
  slow.latencySeconds = 0.02;
  Platform::SimulatedAdNetwork network(slow);
  Platform::SimulatedConsentSdk consent(std::make_shared<Engine::SettingsStore>(), NoConsentLaw());
  // Every round builds a new scene and manager on the same network, so late answers for one
  // manager can arrive while the next is alive.
  for (int round = 0; round < 5; ++round) {
    auto scene = std::make_unique<Engine::Scene>();
    Ads::AdsManager* ads = scene->CreateObject("Ads")->AddComponent<Ads::AdsManager>(network, consent);
    while (!ads->IsSdkReady()) Frame(*scene);  // the loads are now in flight
    // No frame runs between these calls and the reset, so whatever they hand to the main thread is
    // still waiting when the manager goes.
    network.WindowFocusChanged(false, true);
    network.WindowFocusChanged(true, false);
    scene.reset();
    EXPECT_EQ(Ads::AdsManager::Instance, nullptr);
  }
  // Five times the latency, with the network still alive. Nothing is checked afterwards: a
  // callback that touched a destroyed manager would show up as a crash or a sanitizer report.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the late answers arrive here
}

}  // namespace
