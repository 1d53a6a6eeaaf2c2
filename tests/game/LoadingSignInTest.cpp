#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "Core/Bootstrapper.h"
#include "FakeServiceSdk.h"
#include "ProcessState.h"
#include "Scenes/GameScene.h"
#include "Scenes/LoadingScene.h"
#include "Services/FirebaseService.h"
#include "Services/GPGSIds.h"
#include "Services/PlayGamesService.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "platform/gameservices/DesktopGameServices.h"

namespace {

using Core::Bootstrapper;
using Platform::DesktopGameServices;
using Platform::DesktopGameServicesConfig;
using Services::FirebaseService;
using Services::PlayGamesService;
using namespace std::chrono_literals;

Platform::GameServicesCatalog Catalog() {
  Platform::GameServicesCatalog catalog;
  for (const char* id : PlayGamesService::ScoreAchievements) catalog.Achievements.push_back({id, id, ""});
  for (const char* id : PlayGamesService::KillAchievements) catalog.Achievements.push_back({id, id, ""});
  catalog.Leaderboards = {{GPGSIds::leaderboard_top_scorers, "Top Scorers"}, {GPGSIds::leaderboard_top_killers, "Top Killers"}};
  return catalog;
}

// The loading scene wired as the game wires it: the desktop game service installed before loading,
// the sequence's game-services step calling `PlayGamesService::Start`, the main scene built in the
// background. The headless clock runs 1/60 s a frame; the service answers on its own thread after
// a latency in wall-clock time, which `TakeAnswers` waits for.
class LoadingSignInTest : public testing::Test {
 protected:
  LoadingSignInTest() {
    ResetProcessState();
    Bootstrapper::ResetForTests();
    FirebaseService::InstallSdk(sdk);
    Bootstrapper::LoadSceneAsync = [this](const std::string& name) {
      return std::make_unique<Scenes::BuiltSceneLoad>(*runtime, name, [this](Engine::Scene& scene) {
        if (withMainScene) Scenes::GameScene::Build(scene);
      });
    };
    Bootstrapper::StartGameServices = PlayGamesService::Start;
  }
  ~LoadingSignInTest() override {
    runtime.reset();
    Bootstrapper::LoadSceneAsync = nullptr;
    Bootstrapper::StartGameServices = nullptr;
    Bootstrapper::ResetForTests();
    ResetProcessState();
  }

  void Launch(DesktopGameServicesConfig config = {}, const std::string& profile = "game_services.json") {
    if (!service) {
      config.Latency = latency;
      service = std::make_shared<DesktopGameServices>(folder / profile, Catalog(), config);
      PlayGamesService::SetSdk(service);
    }
    runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::HeadlessBackend>());
    Scenes::LoadingScene::Build(runtime->GetScene());
  }
  bool InMainScene() const { return runtime->GetScene().Name == "Main"; }
  // Frames until the main scene has replaced the loading scene, at most `seconds` of game time.
  void RunUntilMainScene(double seconds = 10.0) {
    const double until = Engine::Time::RealtimeSinceStartup() + seconds;
    while (!InMainScene() && Engine::Time::RealtimeSinceStartup() < until) runtime->Frame();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime->Frame();
  }
  // Waits until the service has answered everything asked so far; a frame then takes it in, and
  // what that frame asked of the service (the catch-up's unlocks) is answered too.
  void TakeAnswers() {
    service->Flush();
    runtime->Frame();
    service->Flush();
  }
  std::vector<int> SignInResults() const {
    std::vector<int> results;
    for (const auto& event : sdk->Events) {
      if (event.Name == "play_games_sign_in") results.push_back(static_cast<int>(std::get<std::int64_t>(event.Parameters.at(0).Value)));
    }
    return results;
  }
  int UnlockEvents() const {
    int count = 0;
    for (const auto& event : sdk->Events) count += event.Name == "unlock_achievement" ? 1 : 0;
    return count;
  }

  TempFolder folder;
  std::shared_ptr<FakeServiceSdk> sdk = std::make_shared<FakeServiceSdk>();
  std::shared_ptr<DesktopGameServices> service;
  std::unique_ptr<Engine::Runtime> runtime;
  std::chrono::milliseconds latency{20};
  bool withMainScene = false;
};

TEST_F(LoadingSignInTest, TheSilentSignInIsALoadingStepAndNotTheMainScenesCreation) {
  withMainScene = true;  // built at the sequence's second step, with the flow controller in it
  sdk->HoldFetch = true;  // the remote values keep the sequence at its third step for 3 s
  Launch();
  Frames(120);
  TakeAnswers();
  ASSERT_FALSE(InMainScene());
  EXPECT_TRUE(SignInResults().empty()) << "signed in before the game-services step";

  Frames(90);  // past the remote values' limit, the adverts (none) and the game-services step
  TakeAnswers();
  EXPECT_EQ(SignInResults(), std::vector<int>{1});
  EXPECT_TRUE(PlayGamesService::IsSignedIn());
  RunUntilMainScene();
  ASSERT_TRUE(InMainScene());
  Frames(30);  // the flow controller's first frame starts the service again: no effect
  TakeAnswers();
  EXPECT_EQ(SignInResults(), std::vector<int>{1});
}

TEST_F(LoadingSignInTest, ASignInCatchesUpAndAFailedOneLeavesTheGameSignedOut) {
  struct Case {
    const char* mode;
    int success;
    int unlocked;
  };
  for (const Case& c : {Case{"ok", 1, 2}, Case{"fail-sign-in", 0, 0}, Case{"signed-out", 0, 0}}) {
    SCOPED_TRACE(c.mode);
    runtime.reset();
    ResetProcessState();
    FirebaseService::InstallSdk(sdk = std::make_shared<FakeServiceSdk>());
    Bootstrapper::ResetForTests();
    service.reset();
    Engine::PlayerPrefs::SetInt("best_score", 1500);
    Launch(*DesktopGameServicesConfig::Parse(c.mode), std::string(c.mode) + ".json");
    RunUntilMainScene();
    TakeAnswers();
    EXPECT_TRUE(InMainScene()) << "the loading screen waits for no sign-in";
    EXPECT_EQ(SignInResults(), std::vector<int>{c.success});
    EXPECT_EQ(PlayGamesService::IsSignedIn(), c.success == 1);
    int unlocked = 0;
    for (const auto& achievement : service->Achievements()) unlocked += achievement.UnlockedAt ? 1 : 0;
    EXPECT_EQ(unlocked, c.unlocked) << "the catch-up unlocks what the best score reached";
    EXPECT_EQ(UnlockEvents(), 0);
  }
}

TEST_F(LoadingSignInTest, ASlowServiceDoesNotHoldTheLoadingScreenAndItsAnswerArrivesInTheGame) {
  latency = 1500ms;
  Launch();
  const auto begin = std::chrono::steady_clock::now();
  RunUntilMainScene();
  ASSERT_TRUE(InMainScene());
  if (std::chrono::steady_clock::now() - begin < latency) {
    EXPECT_TRUE(SignInResults().empty()) << "answered before the service's latency";
  }
  TakeAnswers();
  EXPECT_EQ(SignInResults(), std::vector<int>{1});
  EXPECT_TRUE(PlayGamesService::IsSignedIn());
}

TEST_F(LoadingSignInTest, ALoadingSceneShownAgainSignsInNoMoreThanOncePerProcess) {
  Launch();
  RunUntilMainScene();
  TakeAnswers();
  Launch();  // the same process: the service and the started flag stay
  RunUntilMainScene();
  TakeAnswers();
  EXPECT_EQ(SignInResults(), std::vector<int>{1});
}

}  // namespace
