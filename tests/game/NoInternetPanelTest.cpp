#include "UI/NoInternetPanel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "AdsRig.h"
#include "RemoteConfigFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "platform/http/ConnectivityWatcher.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CheckServer.h"
#include "tests/support/FakeDevice.h"

namespace {

using namespace std::chrono_literals;
using Engine::Time;

using Testing::FakeDevice;

// The panel on the ads rig's bare scene, watching a local connectivity check through the real
// watcher. `Until` runs frames of `step` seconds of engine time, waiting for each probe's answer.
class NoInternetPanelTest : public RemoteConfigFixture {
 protected:
  NoInternetPanelTest() {
    ResetProcessState();
    Services::FirebaseService::SetRemoteSource(Remote);
    Engine::Audio::Reset();
    rig = std::make_unique<AdsRig>();
  }
  ~NoInternetPanelTest() override {
    rig.reset();
    Engine::Audio::Reset();
    ResetProcessState();
  }

  UI::NoInternetPanel& AddPanel(const std::string& url) {
    panel = rig->scene->CreateObject("NoInternetPanel")->AddComponent<UI::NoInternetPanel>();
    panel->watcher = std::make_shared<Platform::ConnectivityWatcher>(device, url, 500ms);
    return *panel;
  }

  bool Until(const std::function<bool()>& done, double step = 0.1) {
    const auto limit = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < limit) {
      // Engine time stands while a probe is out, so timings do not depend on the machine's load.
      while (panel && panel->watcher->Probing() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(1ms);
      rig->Frame(step);
      if (done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return done();
  }

  // Two failed probes, about five seconds apart.
  void GoOffline() {
    server.Status = 500;
    ASSERT_TRUE(Until([] { return UI::NoInternetPanel::AnyOpen(); }));
  }

  int PopupsShown() const { return rig->Events("no_internet", {{"action", "popup_shown"}}); }

  Testing::CheckServer server;
  std::shared_ptr<FakeDevice> device = std::make_shared<FakeDevice>();
  std::unique_ptr<AdsRig> rig;
  UI::NoInternetPanel* panel = nullptr;
};

TEST_F(NoInternetPanelTest, TwoFailedProbesOpenItAndTheFirstSuccessGivesTheGameBackAsItWas) {
  AddPanel(server.Address("/check"));
  Time::SetTimeScale(0.5f);
  server.Status = 500;
  ASSERT_TRUE(Until([&] { return panel->Failures() == 1; }, 0.02));
  EXPECT_FALSE(UI::NoInternetPanel::AnyOpen());
  EXPECT_EQ(0.5f, Time::TimeScale());
  const float firstFailureAt = Time::UnscaledTime();

  ASSERT_TRUE(Until([] { return UI::NoInternetPanel::AnyOpen(); }, 0.02));
  EXPECT_NEAR(5.0f, Time::UnscaledTime() - firstFailureAt, 0.05f);
  EXPECT_EQ(0.0f, Time::TimeScale());
  EXPECT_TRUE(Engine::Audio::IsPaused());
  EXPECT_EQ(1, PopupsShown());

  // While open the check is asked every 1.5 s; the first 204 closes the panel.
  server.Status = 204;
  const float backAt = Time::UnscaledTime();
  ASSERT_TRUE(Until([] { return !UI::NoInternetPanel::AnyOpen(); }, 0.02));
  EXPECT_LE(Time::UnscaledTime() - backAt, 1.5f + 0.05f);
  EXPECT_EQ(0, panel->Failures());
  EXPECT_EQ(0.5f, Time::TimeScale());
  EXPECT_FALSE(Engine::Audio::IsPaused());
  EXPECT_EQ(1, PopupsShown());
}

TEST_F(NoInternetPanelTest, AnAdvertsPauseMeanwhileIsNeitherClobberedNorKept) {
  // Which closes first once the connection is back: the panel or the advert shown over it.
  for (const bool panelClosesFirst : {true, false}) {
    SCOPED_TRACE(panelClosesFirst ? "panel closes first" : "advert closes first");
    rig = std::make_unique<AdsRig>();
    Ads::AdsManager& ads = rig->Create();
    ASSERT_TRUE(rig->Ready());
    AddPanel(server.Address("/check"));
    GoOffline();
    ASSERT_TRUE(ads.ShowInterstitial("match_end"));
    if (panelClosesFirst) {
      server.Status = 204;
      ASSERT_TRUE(Until([] { return !UI::NoInternetPanel::AnyOpen(); }));
      EXPECT_EQ(0.0f, Time::TimeScale()) << "the advert still holds the game";
      EXPECT_TRUE(Engine::Audio::IsPaused());
      rig->CloseShownAdvert(false);
      ASSERT_TRUE(Until([&] { return !ads.IsFullScreenAdShowing(); }, 0.0));
    } else {
      rig->CloseShownAdvert(false);
      ASSERT_TRUE(Until([&] { return !ads.IsFullScreenAdShowing(); }, 0.0));
      rig->Frame();
      EXPECT_EQ(0.0f, Time::TimeScale()) << "the panel still holds the game";
      EXPECT_TRUE(Engine::Audio::IsPaused());
      server.Status = 204;
      ASSERT_TRUE(Until([] { return !UI::NoInternetPanel::AnyOpen(); }));
    }
    rig->Frame();
    EXPECT_EQ(1.0f, Time::TimeScale());
    EXPECT_FALSE(Engine::Audio::IsPaused());
    rig.reset();
    ResetProcessState();
    Services::FirebaseService::SetRemoteSource(Remote);
  }
}

TEST_F(NoInternetPanelTest, WaitsForAFullScreenAdvertToCloseBeforeOpening) {
  Ads::AdsManager& ads = rig->Create();
  ASSERT_TRUE(rig->Ready());
  AddPanel(server.Address("/check"));
  ASSERT_TRUE(ads.ShowInterstitial("match_end"));
  device->reachable = false;
  ASSERT_TRUE(Until([&] { return panel->Failures() == UI::NoInternetPanel::FailuresBeforeOffline; }, 0.0));
  rig->Frame(1.0);
  EXPECT_FALSE(UI::NoInternetPanel::AnyOpen());
  rig->CloseShownAdvert(false);
  ASSERT_TRUE(Until([&] { return !ads.IsFullScreenAdShowing(); }, 0.0));
  rig->Frame();
  EXPECT_TRUE(UI::NoInternetPanel::AnyOpen());
  EXPECT_EQ(0.0f, Time::TimeScale());

  device->reachable = true;
  server.Status = 204;
  ASSERT_TRUE(Until([] { return !UI::NoInternetPanel::AnyOpen(); }));
  EXPECT_EQ(1.0f, Time::TimeScale());
}

TEST_F(NoInternetPanelTest, RetryWithoutANetworkOnlyLogsAndWithOneProbesAtOnce) {
  AddPanel(server.Address("/check"));
  device->reachable = false;
  // The device's own report opens the panel without any probe (within half a second of real time).
  ASSERT_TRUE(Until([] { return UI::NoInternetPanel::AnyOpen(); }, 0.0));
  panel->Retry();
  rig->Frame(0.1);
  EXPECT_TRUE(UI::NoInternetPanel::AnyOpen());
  EXPECT_EQ(1, rig->Events("no_internet", {{"action", "retry"}}));

  // The network is back but the check still fails: the retry closes the panel for its probe, and
  // the failed probe opens it again.
  device->reachable = true;
  server.Status = 500;
  panel->Retry();
  rig->Frame(0.0);
  EXPECT_FALSE(UI::NoInternetPanel::AnyOpen());
  ASSERT_TRUE(Until([] { return UI::NoInternetPanel::AnyOpen(); }, 0.0));
  EXPECT_EQ(2, PopupsShown());
  EXPECT_EQ(2, rig->Events("no_internet", {{"action", "retry"}}));
}

TEST_F(NoInternetPanelTest, SwitchedOffRemotelyItClosesWithinASecond) {
  AddPanel(server.Address("/check"));
  device->reachable = false;
  ASSERT_TRUE(Until([] { return UI::NoInternetPanel::AnyOpen(); }, 0.0));
  Remote->Set(Services::FirebaseService::KeyNoInternetPopup, "false");
  const float switchedAt = Time::UnscaledTime();
  ASSERT_TRUE(Until([] { return !UI::NoInternetPanel::AnyOpen(); }));
  EXPECT_LE(Time::UnscaledTime() - switchedAt, 1.05f);
  EXPECT_EQ(1.0f, Time::TimeScale());
  rig->Frame(5.0);
  EXPECT_FALSE(UI::NoInternetPanel::AnyOpen());
}

TEST_F(NoInternetPanelTest, ClosedItsFramesAllocateNothing) {
  // No check address: the probes answer at once on the main thread, which is what is counted here.
  AddPanel("");
  rig->Frame();
  // The watcher's thread has started (a starting thread allocates under the sanitizers).
  std::this_thread::sleep_for(50ms);
  long allocations = 0;
  for (int frame = 0; frame < 900; ++frame) {
    const Testing::AllocationCounter counter;
    rig->Frame(1.0 / 60.0);
    allocations += counter.Count();
  }
  EXPECT_FALSE(UI::NoInternetPanel::AnyOpen());
  EXPECT_EQ(0, allocations);
}

}  // namespace
