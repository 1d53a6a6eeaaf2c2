/*
 * Runs the loading sequence frame by frame against fakes and checks its timing, its reported
 * events and its hand-over to the next scene. The fixture plugs fakes into the static hooks of
 * Bootstrapper, then Launch builds a new runtime and loading scene, and RunFor steps frames until
 * the fake scene load is activated or time runs out. The fakes and the tests share the fixture's
 * fields, so a test steers the sequence by changing a field between two RunFor calls. Settings
 * that the sequence reads at its start must be in place before Launch.
 */
#include "Core/Bootstrapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeServiceSdk.h"
#include "ProcessState.h"
#include "Scenes/LoadingScene.h"
#include "Services/FirebaseService.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/LogCapture.h"

namespace {

using Core::Bootstrapper;
using Services::FirebaseService;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

// Holds pointers into the fixture rather than copies, so a test can change the progress of a load
// that is already running and see its activation. The fixture's fields must therefore outlive the
// load.
class FakeSceneLoad : public Core::SceneLoad {
 public:
  explicit FakeSceneLoad(float* progress, bool* activated) : progress(progress), activated(activated) {}
  float Progress() const override { return *progress; }
  void AllowActivation() override { *activated = true; }

 private:
  float* progress;
  bool* activated;
};

class FakeAdverts : public Core::LaunchAdverts {
 public:
  void SetBannersEnabled(bool enabled) override { Banners.push_back(enabled); }
  void SetMinSecondsBetweenFullScreenAds(float seconds) override { MinSeconds = seconds; }
  float MinSecondsBetweenFullScreenAds() const override { return MinSeconds; }
  bool ConsentResolved() const override { return Consent; }
  bool IsSdkReady() const override { return false; }
  bool IsSplashInterstitialLoading() const override { return SplashLoading; }
  bool ShowSplashInterstitial() override {
    // The request is noted even when no advert is loaded, which lets a test tell "asked but
    // nothing to show" from "never asked". Once shown, the advert stays up until the test clears
    // Showing.
    ShowAsked = true;
    Showing = SplashLoaded;
    return SplashLoaded;
  }
  bool FullScreenAdShowing() const override { return Showing; }

  // Keeps the calls in order, so a test can check the sequence of switches and not just the final
  // state.
  std::vector<bool> Banners;
  float MinSeconds = 30.0f;
  bool Consent = true, SplashLoading = false, SplashLoaded = false, ShowAsked = false, Showing = false;
};

// The loading scene on the headless runtime (60 frames of 1/60 s each per second of real time),
// with a fake service SDK, a fake scene load and fake adverts that each test steers.
class BootstrapperTest : public testing::Test {
 protected:
  // The state left in the process is reset before the fakes go in. The hooks capture this fixture,
  // so they must not outlive it.
  BootstrapperTest() {
    ResetProcessState();
    Bootstrapper::ResetForTests();
    FirebaseService::InstallSdk(Sdk);
    Bootstrapper::LoadSceneAsync = [this](const std::string& name) -> std::unique_ptr<Core::SceneLoad> {
      LoadedName = name;
      if (!CanLoad) return nullptr;
      return std::make_unique<FakeSceneLoad>(&SceneProgress, &Activated);
    };
    Bootstrapper::StartAdverts = [this]() -> Core::LaunchAdverts* { return WithAdverts ? &Adverts : nullptr; };
    Bootstrapper::StartGameServices = [this] { ++SignIns; };
  }
  ~BootstrapperTest() override {
    // The runtime goes first, while the hooks and fakes still exist. Left to member destruction,
    // it would outlive Adverts and Activated, which are declared after it and so are destroyed
    // before it.
    runtime.reset();
    Bootstrapper::LoadSceneAsync = nullptr;
    Bootstrapper::StartAdverts = nullptr;
    Bootstrapper::StartGameServices = nullptr;
    Bootstrapper::ResetForTests();
    ResetProcessState();
  }

  // A second call replaces the whole runtime, so Loader has to be fetched again from the new
  // scene. The flags and the recorded bar are not reset here; tests that launch again clear what
  // they need.
  void Launch() {
    runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::HeadlessBackend>());
    Loader = Scenes::LoadingScene::Build(runtime->GetScene()).Bootstrapper;
  }
  // Steps frames until the scene is handed over or `seconds` passed; records the bar each frame.
  void RunFor(double seconds) {
    // The limit is relative to the current time, so successive calls add up: 0.5 s and then 1.0 s
    // end about 1.5 s after the launch.
    const double until = Engine::Time::RealtimeSinceStartup() + seconds;
    while (Engine::Time::RealtimeSinceStartup() < until && !Activated) {
      runtime->Frame();
      Bar.push_back(Loader->ShownProgress());
      // Taken after the frame that activated the scene and kept from then on. It is an absolute
      // clock reading, so it equals the loading time only if the clock was reset just before the
      // launch.
      if (Activated && HandOverAt < 0) HandOverAt = Engine::Time::RealtimeSinceStartup();
    }
  }
  // Returns the first parameter of the first loading_complete event, which must hold a double. The
  // -1 for a missing event fails the lower bound that the caller checks.
  double LoadingSeconds() const {
    for (const auto& event : Sdk->Events) {
      if (event.Name == "loading_complete") return std::get<double>(event.Parameters.at(0).Value);
    }
    return -1.0;
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& event : Sdk->Events) names.push_back(event.Name);
    return names;
  }

  std::shared_ptr<FakeServiceSdk> Sdk = std::make_shared<FakeServiceSdk>();
  std::unique_ptr<Engine::Runtime> runtime;
  Bootstrapper* Loader = nullptr;
  FakeAdverts Adverts;
  bool WithAdverts = true, CanLoad = true, Activated = false;
  // At 0.9 the load already counts as ready to activate, so by default the scene never holds up
  // the sequence.
  float SceneProgress = 0.9f;
  int SignIns = 0;
  std::string LoadedName;
  std::vector<float> Bar;
  double HandOverAt = -1.0;
};

TEST_F(BootstrapperTest, AFastDeviceStillShowsTheLoadingScreenForItsMinimumAndRunsTheStepsInOrder) {
  Sdk->Served = {{"min_seconds_between_fullscreen_ads", "45"}};
  LogCapture log;
  Launch();
  RunFor(10.0);
  ASSERT_TRUE(Activated);
  EXPECT_EQ("Main", LoadedName);
  EXPECT_GE(LoadingSeconds(), 1.2);
  // The upper bound shows that no step ran into its 3 s or 6 s limit.
  EXPECT_LT(LoadingSeconds(), 1.8);
  EXPECT_EQ((std::vector<std::string>{"loading_start", "screen_view", "loading_complete"}), EventNames());
  EXPECT_EQ(45.0f, Adverts.MinSeconds);
  EXPECT_EQ((std::vector<bool>{false, true}), Adverts.Banners);
  // No advert is loaded in this test, so the request is refused and the hand-over goes ahead
  // without waiting.
  EXPECT_TRUE(Adverts.ShowAsked);
  EXPECT_EQ(1, SignIns);
  EXPECT_EQ(1, Engine::PlayerPrefs::GetInt(Bootstrapper::KeyLaunchCount, 0));
  EXPECT_THAT(log.Warnings(), Not(Contains(HasSubstr("[Loading]"))));
  EXPECT_GE(Loader->ShownProgress(), 0.999f);
  EXPECT_EQ("Loading... 100%", Loader->statusLabel->GetText());
}

TEST_F(BootstrapperTest, TheBarNeverMovesBackEvenWhenTheSceneLoadJumpsAhead) {
  SceneProgress = 0.0f;
  Sdk->HoldFetch = true;  // the services lag while the scene races ahead
  Launch();
  RunFor(0.5);
  SceneProgress = 0.9f;
  RunFor(1.0);
  // The fetch has been held for about 1.5 s, still below its 3 s limit, so it ends with an answer
  // and not with a time-out.
  Sdk->Release();
  RunFor(10.0);
  ASSERT_TRUE(Activated);
  for (std::size_t i = 1; i < Bar.size(); ++i) ASSERT_GE(Bar[i], Bar[i - 1]) << "frame " << i;
  EXPECT_GE(Bar.back(), 0.999f);
}

TEST_F(BootstrapperTest, AServiceThatNeverAnswersDelaysLoadingByItsLimitOnly) {
  struct Case {
    const char* Name;
    bool HoldStart, HoldFetch, NoConsent;
    // The bounds for the hand-over: the step's own limit, plus 0.6 s for the remaining steps.
    double MinSeconds, MaxSeconds;
    const char* Warning;
  };
  const Case cases[] = {
      {"no network: the start never answers", true, false, false, 6.0, 6.6, "longer than 6 s"},
      {"slow fetch", false, true, false, 3.0, 3.6, "longer than 3 s"},
      {"consent never resolved", false, false, true, 6.0, 6.6, "longer than 6 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The constructor ran once for all cases, so each case needs a fresh SDK, cleared flags and a
    // clock at zero before it launches.
    FirebaseService::ResetForTests();
    Sdk = std::make_shared<FakeServiceSdk>();
    Sdk->HoldFetch = c.HoldFetch;
    Sdk->HoldStart = c.HoldStart;
    FirebaseService::InstallSdk(Sdk);
    Adverts.Consent = !c.NoConsent;
    Activated = false;
    HandOverAt = -1.0;
    Engine::Time::Reset();
    LogCapture log;
    Launch();
    RunFor(20.0);
    ASSERT_TRUE(Activated);
    EXPECT_GE(HandOverAt, c.MinSeconds);
    EXPECT_LE(HandOverAt, c.MaxSeconds);
    EXPECT_THAT(log.Warnings(), Contains(HasSubstr(c.Warning)));
    // Contains with a plain string compares the entire message, unlike the substring check above.
    EXPECT_THAT(log.Warnings(), Contains("[Loading] A start-up step took longer than " +
                                         std::string(c.HoldFetch ? "3" : "6") + " s; continuing without waiting."));
    if (c.HoldStart) {
      EXPECT_THAT(EventNames(), Not(Contains("loading_start")));  // not ready: no fetch, no loading events
      EXPECT_EQ(-1, Sdk->FetchTimeoutMs);
    }
  }
}

TEST_F(BootstrapperTest, TheLaunchAdvertWaitIsClampedAndCountedFromLoadingStart) {
  struct Case {
    const char* Remote;
    double MinSeconds, MaxSeconds;
  };
  const Case cases[] = {
      {"100", 60.0, 60.6},  // treated as 60
      {"-5", 1.2, 1.8},     // treated as 0: no waiting at all
      {"4", 4.0, 4.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Remote);
    FirebaseService::ResetForTests();
    Sdk = std::make_shared<FakeServiceSdk>();
    Sdk->Served = {{"splash_ad_wait_seconds", c.Remote}};
    FirebaseService::InstallSdk(Sdk);
    Adverts.SplashLoading = true;  // never finishes loading
    Activated = false;
    HandOverAt = -1.0;
    // A new loading scene starts its bar afresh, so values kept from the previous case would look
    // like a step back.
    Bar.clear();
    Engine::Time::Reset();
    Launch();
    // Must exceed the 60 s cap, or the first case would stop before its hand-over.
    RunFor(70.0);
    ASSERT_TRUE(Activated);
    EXPECT_GE(HandOverAt, c.MinSeconds);
    EXPECT_LE(HandOverAt, c.MaxSeconds);
    for (std::size_t i = 1; i < Bar.size(); ++i) ASSERT_GE(Bar[i], Bar[i - 1]);
  }
}

TEST_F(BootstrapperTest, AShownLaunchAdvertIsWaitedForBeforeTheHandOver) {
  Adverts.SplashLoaded = true;
  Launch();
  // Well past the 1.8 s that an undisturbed launch may take, so only the advert can be holding the
  // scene back.
  RunFor(3.0);
  EXPECT_TRUE(Adverts.ShowAsked);
  EXPECT_FALSE(Activated);  // the advert is still on screen
  Adverts.Showing = false;
  RunFor(1.0);
  EXPECT_TRUE(Activated);
}

TEST_F(BootstrapperTest, LaunchIsCountedOncePerProcessAndAMissingSceneStopsTheSequence) {
  WithAdverts = false;  // no adverts at all: skipped as a missing service
  Launch();
  RunFor(5.0);
  ASSERT_TRUE(Activated);
  // RunFor returns at once while this flag is set, so it must be cleared before another launch.
  Activated = false;
  Launch();  // the loading scene again, same process
  RunFor(5.0);
  EXPECT_TRUE(Activated);
  EXPECT_EQ(1, Engine::PlayerPrefs::GetInt(Bootstrapper::KeyLaunchCount, 0));

  // The load hook now returns null, so there is no scene to activate and the sequence has to end
  // with a warning.
  CanLoad = false;
  Activated = false;
  LogCapture log;
  Launch();
  RunFor(3.0);
  EXPECT_FALSE(Activated);
  EXPECT_THAT(log.Warnings(), Contains("[Loading] The scene \"Main\" could not be loaded."));
}

TEST_F(BootstrapperTest, ARotatedDeviceGetsTheCanvasRefitted) {
  Launch();
  // Far below the 1.2 s minimum, so the loading scene is still up when the screen changes.
  RunFor(0.2);
  EXPECT_EQ(1.0f, Loader->scaler->MatchWidthOrHeight);
  EXPECT_EQ(800.0f, Loader->scaler->ReferenceResolution.x);
  // Turning to portrait must change the match from 1 to 0 and the reference width from 800 to 600
  // within a few frames, without a new launch.
  Engine::Screen::Set(720, 1280, 96.0f);
  RunFor(0.1);
  EXPECT_EQ(0.0f, Loader->scaler->MatchWidthOrHeight);
  EXPECT_EQ(600.0f, Loader->scaler->ReferenceResolution.x);
  EXPECT_EQ(0.78f, Loader->logo->GetTransform().LocalScale().x);
}

}  // namespace
