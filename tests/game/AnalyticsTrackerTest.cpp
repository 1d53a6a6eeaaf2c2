/*
 * Checks that a button which outlives a scene change still logs each click once, under the screen
 * it was clicked on. The fixture installs and starts a fake service SDK, and the test fires clicks
 * on a headless runtime and counts the events that the fake recorded for each screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FakeServiceSdk.h"
#include "ProcessState.h"
#include "Services/AnalyticsTracker.h"
#include "Services/FirebaseService.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

namespace {

using Services::AnalyticsTracker;
using Services::FirebaseService;

class AnalyticsTrackerTest : public testing::Test {
 protected:
  AnalyticsTrackerTest() {
    ResetProcessState();
    FirebaseService::InstallSdk(Sdk);
    const auto started = FirebaseService::InitializeAsync();
    // Drained before the result is read, so whatever the start queued for the main thread has run
    // by then.
    Engine::MainThreadQueue::Drain();
    EXPECT_TRUE(started.Result());
  }
  ~AnalyticsTrackerTest() override { ResetProcessState(); }

  int Clicks(const std::string& screen) const {
    int count = 0;
    for (const auto& event : Sdk->Events) {
      if (event.Name != "button_click") continue;
      // The screen is read by position, as the second parameter, so reordering the event's
      // parameters breaks this count.
      count += std::get<std::string>(event.Parameters[1].Value) == screen ? 1 : 0;
    }
    return count;
  }

  std::shared_ptr<FakeServiceSdk> Sdk = std::make_shared<FakeServiceSdk>();
  Engine::Runtime runtime{std::make_unique<Engine::HeadlessBackend>()};
};

// A button kept from the loading scene into the main scene is hooked by both scenes' trackers;
// a click on it is still one click, logged for the screen it happened on.
TEST_F(AnalyticsTrackerTest, AButtonKeptAcrossTheSceneChangeLogsEachClickOnce) {
  Engine::Scene& loading = runtime.GetScene();
  loading.Name = AnalyticsTracker::LoadingSceneName;
  Engine::GameObject* ads = loading.CreateObject("Ads");
  Engine::Button* close = loading.CreateObject("CloseButton", ads)->AddComponent<Engine::Button>();
  loading.KeepAcrossSceneChange(*ads);
  AnalyticsTracker::Ensure(loading);
  runtime.Frame();
  close->OnClick.Invoke();
  EXPECT_EQ(1, Clicks("loading"));

  auto next = std::make_unique<Engine::Scene>();
  next->Name = "Main";
  AnalyticsTracker::Ensure(*next);
  runtime.ReplaceSceneAfterFrame(std::move(next));
  // The first frame ends with the swap; the second runs the main scene, with the kept button in
  // it, before the click.
  runtime.Frame();
  runtime.Frame();
  close->OnClick.Invoke();
  // Still 1: the hook left from the loading scene must not log the second click under its own
  // screen.
  EXPECT_EQ(1, Clicks("loading"));
  EXPECT_EQ(1, Clicks("menu"));
}

}  // namespace
