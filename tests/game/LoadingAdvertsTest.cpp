// The loading sequence's advert steps with the desktop adverts as the game starts them: the
// simulated ad network and consent SDK, the ads manager created during loading and carried into
// the main scene, the consent form and the advert stage drawn over whichever scene runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "Ads/AdsManager.h"
#include "Ads/DesktopAds.h"
#include "Core/Bootstrapper.h"
#include "FakeServiceSdk.h"
#include "ProcessState.h"
#include "Scenes/LoadingScene.h"
#include "Services/FirebaseService.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Runtime.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "platform/consent/SimulatedConsentSdk.h"
#include "tests/support/LogCapture.h"

namespace {

using Core::Bootstrapper;
using Services::FirebaseService;
using testing::Contains;

constexpr const char* AcceptAll = "ConsentForm/Form/Card/AcceptAllButton";
constexpr const char* CloseAdvert = "AdStage/FullScreenAdvert/CloseButton";

// The loading scene on the headless runtime with a bare main scene (the menu object and the event
// system) behind it. Each frame is 1/60 s
// of game time and about a millisecond of wall time, so the stand-ins' threads, which answer in
// wall time, keep up with answers set to come at once, and never deliver those set to come late.
class LoadingAdvertsTest : public testing::Test {
 protected:
  LoadingAdvertsTest() {
    ResetProcessState();
    Bootstrapper::ResetForTests();
    std::filesystem::create_directories(folder);
    FirebaseService::InstallSdk(services);
    Bootstrapper::LoadSceneAsync = [this](const std::string& name) {
      return std::make_unique<Scenes::BuiltSceneLoad>(*runtime, name, [](Engine::Scene& scene) {
        scene.CreateObject("Menu");
        scene.CreateObject("EventSystem")->AddComponent<Engine::EventSystem>();
      });
    };
    Bootstrapper::StartAdverts = [this]() -> Core::LaunchAdverts* {
      ++adsStarts;
      if (!ads) {
        std::string error;
        ads = Ads::DesktopAds::Start(runtime->GetScene(), {folder, adsFlag, consentFlag, false}, [] { return true; }, error);
        EXPECT_NE(nullptr, ads) << error;
      }
      return ads ? &ads->Launch() : nullptr;
    };
  }
  ~LoadingAdvertsTest() override {
    runtime.reset();
    ads.reset();
    Bootstrapper::LoadSceneAsync = nullptr;
    Bootstrapper::StartAdverts = nullptr;
    Bootstrapper::ResetForTests();
    ResetProcessState();
    std::filesystem::remove_all(folder);
  }

  void Launch() {
    auto backend = std::make_unique<Engine::HeadlessBackend>();
    backend->Script = [](long) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
    runtime = std::make_unique<Engine::Runtime>(std::move(backend));
    loader = Scenes::LoadingScene::Build(runtime->GetScene()).Bootstrapper;
  }
  bool InMainScene() const { return runtime->GetScene().Name == "Main"; }
  // Frames until `done` holds, for at most `seconds` of game time; whether it came to hold.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    const double until = Engine::Time::RealtimeSinceStartup() + seconds;
    while (!done() && Engine::Time::RealtimeSinceStartup() < until) {
      runtime->Frame();
      if (InMainScene() && handOverAt < 0) handOverAt = Engine::Time::RealtimeSinceStartup();
      if (!InMainScene() && Showing("AdStage/Banner")) bannerWhileLoading = true;
    }
    return done();
  }
  bool LoadUntilMainScene(double seconds = 20.0) { return RunUntil([this] { return InMainScene(); }, seconds); }

  Engine::GameObject* Find(const std::string& path) const { return runtime->GetScene().Find(path); }
  bool Showing(const std::string& path) const {
    const Engine::GameObject* object = Find(path);
    return object && object->ActiveInHierarchy();
  }
  // A tap on the centre of a UI object, down one frame and up the next.
  void Tap(const std::string& path) {
    ASSERT_TRUE(Showing(path)) << path;
    const Engine::GameObject* object = Find(path);
    const auto corners = object->GetComponent<Engine::RectTransform>()->WorldCorners();
    const Engine::Canvas* canvas = Find(path.substr(0, path.find('/')))->GetComponent<Engine::Canvas>();
    const Engine::Vector2 at = canvas->CanvasToScreen((corners[0] + corners[2]) * 0.5f);
    Engine::Input::PointerDown(0, at);
    runtime->Frame();
    Engine::Input::PointerUp(0, at);
    runtime->Frame();
  }
  int Events(const std::string& name, const std::string& format = "") const {
    int count = 0;
    for (const auto& event : services->Events) {
      if (event.Name != name) continue;
      bool matches = format.empty();
      for (const auto& p : event.Parameters) {
        const auto* text = std::get_if<std::string>(&p.Value);
        if (p.Name == "ad_format" && text && *text == format) matches = true;
      }
      count += matches ? 1 : 0;
    }
    return count;
  }
  // The consent answer a player gave on an earlier launch, as the consent SDK stores it.
  void ConsentStoredEarlier() {
    Engine::SettingsStore prefs(folder / "platform_prefs.json");
    prefs.SetInt(Platform::SimulatedConsentSdk::KeyStatus, static_cast<int>(Platform::ConsentSdk::Status::NotRequired));
    ASSERT_TRUE(prefs.Save());
  }

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("glimbio-loading-ads-" + std::to_string(::getpid()));
  std::shared_ptr<FakeServiceSdk> services = std::make_shared<FakeServiceSdk>();
  std::string adsFlag = "latency=0,start=0,close=0";
  std::string consentFlag = "required=0,latency=0";
  std::unique_ptr<Ads::DesktopAds> ads;
  std::unique_ptr<Engine::Runtime> runtime;
  Bootstrapper* loader = nullptr;
  int adsStarts = 0;
  double handOverAt = -1.0;
  bool bannerWhileLoading = false;
};

TEST_F(LoadingAdvertsTest, TheSplashAdvertShowsAtTheEndOfLoadingAndTheMainSceneRunsOnTheSameManager) {
  Engine::PlayerPrefs::SetInt(Bootstrapper::KeyLaunchCount, 1);  // the splash is due from the second launch
  services->Served = {{"min_seconds_between_fullscreen_ads", "45"}};
  Launch();
  ASSERT_TRUE(RunUntil([this] { return Showing(CloseAdvert); }, 5.0));
  EXPECT_FALSE(InMainScene());  // the advert covers the end of loading
  Ads::AdsManager* manager = Ads::AdsManager::Instance;
  ASSERT_EQ(&ads->Manager(), manager);
  EXPECT_EQ(45.0f, manager->minSecondsBetweenFullScreenAds);
  EXPECT_TRUE(manager->IsFullScreenAdShowing());
  EXPECT_EQ(1, Events("ad_show", "interstitial"));
  EXPECT_EQ(0, Events("loading_complete"));

  Tap(CloseAdvert);
  ASSERT_TRUE(LoadUntilMainScene());
  EXPECT_EQ(1, Events("loading_complete"));
  EXPECT_EQ(1, adsStarts);
  EXPECT_EQ(manager, Ads::AdsManager::Instance);
  EXPECT_EQ(&runtime->GetScene(), &manager->GetScene());
  EXPECT_NE(nullptr, Find("Menu"));
  // Banners come only once loading has ended, and then on the menu.
  EXPECT_FALSE(bannerWhileLoading);
  EXPECT_TRUE(RunUntil([this] { return Showing("AdStage/Banner"); }, 2.0));
}

TEST_F(LoadingAdvertsTest, WithoutAnAdvertToShowLoadingEndsAtItsMinimum) {
  struct Case {
    const char* Name;
    const char* Ads;
    int LaunchesBefore;
  };
  const Case cases[] = {
      {"no fill: the splash fails to load", "latency=0,start=0,fill=0", 1},
      {"first launch: no splash due", "latency=0,start=0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    runtime.reset();
    ads.reset();
    Bootstrapper::ResetForTests();
    Engine::Time::Reset();
    handOverAt = -1.0;
    adsFlag = c.Ads;
    Engine::PlayerPrefs::SetInt(Bootstrapper::KeyLaunchCount, c.LaunchesBefore);
    Launch();
    ASSERT_TRUE(LoadUntilMainScene());
    EXPECT_GE(handOverAt, 1.2);
    EXPECT_LT(handOverAt, 1.8);
    EXPECT_TRUE(Ads::AdsManager::Instance->IsSdkReady());
    EXPECT_EQ(0, Events("ad_show"));
    EXPECT_FALSE(bannerWhileLoading);
  }
  EXPECT_EQ(1, Events("ad_load_failed", "splash_interstitial"));
}

TEST_F(LoadingAdvertsTest, TheConsentFormIsWaitedForAtMostSixSecondsAndCanBeAnsweredInTheMainScene) {
  consentFlag = "required=1,latency=0";
  LogCapture log;
  Launch();
  ASSERT_TRUE(RunUntil([this] { return Showing(AcceptAll); }, 2.0));
  ASSERT_TRUE(LoadUntilMainScene());
  EXPECT_GE(handOverAt, 6.0);
  EXPECT_LT(handOverAt, 6.6);
  EXPECT_THAT(log.Warnings(), Contains("[Loading] A start-up step took longer than 6 s; continuing without waiting."));
  EXPECT_FALSE(Ads::AdsManager::Instance->IsSdkReady());

  // The form came along into the main scene; answering it there starts the adverts.
  runtime->Frame();
  Tap(AcceptAll);
  EXPECT_TRUE(RunUntil([] { return Ads::AdsManager::Instance->IsRewardedReady(); }, 2.0));
  EXPECT_TRUE(RunUntil([this] { return Showing("AdStage/Banner"); }, 2.0));
  EXPECT_FALSE(Showing(AcceptAll));
}

TEST_F(LoadingAdvertsTest, AnAnswerDuringLoadingEndsTheConsentWait) {
  consentFlag = "required=1,latency=0";
  Launch();
  ASSERT_TRUE(RunUntil([this] { return Showing(AcceptAll); }, 2.0));
  RunUntil([] { return false; }, 1.0);
  Tap(AcceptAll);
  ASSERT_TRUE(LoadUntilMainScene());
  EXPECT_LT(handOverAt, 3.0);
  EXPECT_TRUE(Ads::AdsManager::Instance->ConsentResolved());
}

TEST_F(LoadingAdvertsTest, ASlowAdSdkHoldsLoadingOnlyUntilTheConsentAndSplashLimits) {
  // Consent from an earlier launch starts the SDK at once, but neither the SDK nor the consent
  // update answers within the test: the consent wait ends at 6 s, the splash wait at 10 s.
  ConsentStoredEarlier();
  Engine::PlayerPrefs::SetInt(Bootstrapper::KeyLaunchCount, 1);
  adsFlag = "latency=0,start=60";
  consentFlag = "required=0,latency=60";
  LogCapture log;
  Launch();
  ASSERT_TRUE(LoadUntilMainScene());
  EXPECT_GE(handOverAt, 10.0);
  EXPECT_LT(handOverAt, 10.6);
  EXPECT_THAT(log.Warnings(), Contains("[Loading] A start-up step took longer than 6 s; continuing without waiting."));
  EXPECT_EQ(0, Events("ad_show"));
  EXPECT_FALSE(Ads::AdsManager::Instance->IsSplashInterstitialLoading());  // done: a late splash is not shown
}

}  // namespace
