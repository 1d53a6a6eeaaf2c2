#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "AdsRig.h"
#include "Settings/PlayerPrefsKeys.h"
#include "GameSceneFixture.h"
#include "UI/ContinueOfferPanel.h"
#include "engine/core/SettingsStore.h"

namespace {

using Core::GameFlowController;
using Core::GameState;

class GameFlowOffersTest : public GameSceneFixture {
 protected:
  GameFlowOffersTest() : consent(devicePreferences, InstantConsent()) {
    Services::FirebaseService::InstallSdk(services);
    Services::FirebaseService::InitializeAsync();
    Engine::MainThreadQueue::Drain();
    ads = runtime->GetScene().CreateObject("Ads")->AddComponent<Ads::AdsManager>(network, consent);
    AwaitRewarded();
  }
  ~GameFlowOffersTest() override {
    runtime.reset();  // the manager goes before the ad network it uses
  }

  // Closes the rewarded advert on screen, after its reward when `watched`, and lets the manager
  // take in the result without running a frame (the arena would move on by a thread's timing).
  void Finish(bool watched) {
    ASSERT_TRUE(ads->IsFullScreenAdShowing());
    Platform::AdStage stage;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    do {
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      network.Snapshot(stage);
    } while ((!stage.fullScreen.showing || (watched && !stage.fullScreen.rewardEarned)) && std::chrono::steady_clock::now() < limit);
    network.CloseFullScreen();
    while (ads->IsFullScreenAdShowing() && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      ads->Update();
    }
    ASSERT_FALSE(ads->IsFullScreenAdShowing());
    AwaitRewarded();
  }

  // Lets the manager take in the ad network's answers, without moving the arena on, until the
  // next rewarded advert is ready.
  void AwaitRewarded() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!ads->IsRewardedReady() && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      ads->Update();
    }
    ASSERT_TRUE(ads->IsRewardedReady());
  }

  UI::ContinueOfferPanel& ContinueOffer() const { return *game.Interface.ContinuePopup; }
  UI::ContinueOfferPanel& BigSnakeOffer() const { return *game.Interface.BigSnakeOffer; }

  // Past the big-snake offer that a ready advert brings on the first start.
  void StartNormalMatch() {
    Frames(2);
    Click("Canvas/MainMenu/PlayOfflineButton");
    if (BigSnakeOffer().IsOpen()) {
      AwaitSquareBanner();
      Click("Canvas/BigSnakeOffer/NoThanksButton");
    }
    ASSERT_EQ(State(), GameState::Playing);
  }

  void KillPlayer() {
    director->Arena.Player->IsDead = true;
    Frames(2);
    if (ContinueOffer().IsOpen()) AwaitSquareBanner();
  }

  // An open offer moves aside for the square banner once it shows (its fit asks for the banner
  // after the frame's updates); clicks wait for that.
  void AwaitSquareBanner() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!ads->SquareBannerShowing() && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      Frames(1);
    }
    ASSERT_TRUE(ads->SquareBannerShowing());
    Frames(1);
  }

  int GamesPlayed() const { return Engine::PlayerPrefs::GetInt(Settings::PlayerPrefsKeys::GamesPlayed.Name, 0); }

  std::shared_ptr<Engine::SettingsStore> devicePreferences = std::make_shared<Engine::SettingsStore>();
  // A rewarded advert pays out after a quarter of a second: long enough that one closed at once
  // is not watched to the end on a loaded machine, short enough for the watched ones.
  static Platform::AdNetworkConfig AdNetwork() {
    Platform::AdNetworkConfig config = InstantAdNetwork();
    config.rewardSeconds = 0.25;
    return config;
  }
  Platform::SimulatedAdNetwork network{AdNetwork()};
  Platform::SimulatedConsentSdk consent;
  Ads::AdsManager* ads = nullptr;
  std::shared_ptr<FakeServiceSdk> services = std::make_shared<FakeServiceSdk>();

  // The placement of the last rewarded advert shown.
  std::string LastRewardedPlacement() const {
    for (auto e = services->Events.rbegin(); e != services->Events.rend(); ++e) {
      if (e->Name != "ad_show") continue;
      std::string format, placement;
      for (const Platform::EventParameter& p : e->Parameters) {
        if (const auto* text = std::get_if<std::string>(&p.Value)) (p.Name == "ad_format" ? format : placement) = *text;
      }
      if (format == "rewarded") return placement;
    }
    return {};
  }
};

TEST_F(GameFlowOffersTest, ContinuingKeepsScoreAndKillsAndDoesNotCountAGame) {
  StartNormalMatch();
  director->Arena.Player->Score = 240;
  director->Arena.Player->Kills = 2;
  Frames(1);
  KillPlayer();
  ASSERT_EQ(State(), GameState::Dead);
  EXPECT_EQ(GameFlowController::FinalScore(), 240);
  EXPECT_EQ(GamesPlayed(), 1);
  ASSERT_TRUE(ContinueOffer().IsOpen());
  EXPECT_EQ(TextOf("Canvas/ContinuePopup/RevivesLeft"), "Revives left: 3");
  EXPECT_EQ(TextOf("Canvas/ContinuePopup/Countdown"), "5");
  // The new best is stored at the death, before any continue.
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("best_score", 0), 240);

  // The death screen waits for as long as the offer and its advert take.
  Seconds(2.2f);
  EXPECT_EQ(TextOf("Canvas/ContinuePopup/Countdown"), "3");
  EXPECT_EQ(State(), GameState::Dead);
  Click("Canvas/ContinuePopup/WatchButton");
  ASSERT_TRUE(ads->IsFullScreenAdShowing());
  EXPECT_EQ(LastRewardedPlacement(), "revive");
  Seconds(4.0f);
  EXPECT_EQ(State(), GameState::Dead);
  Finish(true);
  Frames(1);

  EXPECT_EQ(State(), GameState::Playing);
  EXPECT_FALSE(ContinueOffer().IsOpen());
  ASSERT_NE(director->Arena.Player, nullptr);
  EXPECT_EQ(director->Arena.Player->Score, 240);
  EXPECT_EQ(director->Arena.Player->Kills, 2);
  EXPECT_EQ(GameFlowController::CurrentScore(), 240);
  EXPECT_EQ(flow->RevivesUsed(), 1);
  EXPECT_EQ(GamesPlayed(), 0);
  Frames(1);
  EXPECT_EQ(flow->MatchKills(), 2);
  EXPECT_EQ(flow->Labels().killsLabel->GetText(), "Kills : 2");
}

TEST_F(GameFlowOffersTest, AnOpenOfferCarriesTheSquareBannerAndReportsWhatThePlayerDid) {
  StartNormalMatch();
  KillPlayer();
  ASSERT_TRUE(ContinueOffer().IsOpen());
  EXPECT_TRUE(ads->SquareBannerShowing());
  Click("Canvas/ContinuePopup/WatchButton");
  Finish(false);
  Frames(2);
  EXPECT_FALSE(ads->SquarePopupOpen());
  const auto offers = [&](const std::string& action) {
    return std::count_if(services->Events.begin(), services->Events.end(), [&](const FakeServiceSdk::Event& e) {
      return e.Name == "ad_offer" && std::any_of(e.Parameters.begin(), e.Parameters.end(), [&](const Platform::EventParameter& p) {
               const auto* text = std::get_if<std::string>(&p.Value);
               return p.Name == "action" && text && *text == action;
             });
    });
  };
  EXPECT_EQ(offers("shown"), 2);  // the big-snake offer before the match, then the continue offer
  EXPECT_EQ(offers("declined"), 1);
  EXPECT_EQ(offers("accepted"), 1);
}

// The revive gives the counted game back on disk at once: a game killed during the revived life
// must not count that game twice.
TEST_F(GameFlowOffersTest, TheGameGivenBackByAReviveIsSavedAtOnce) {
  const auto folder = std::filesystem::temp_directory_path() / ("glimbio-revive-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  Engine::PlayerPrefs::Open(folder / "settings.json");
  StartNormalMatch();
  KillPlayer();
  ASSERT_TRUE(ContinueOffer().IsOpen());
  Click("Canvas/ContinuePopup/WatchButton");
  Finish(true);
  ASSERT_EQ(State(), GameState::Playing);

  Engine::SettingsStore onDisk(folder / "settings.json");
  EXPECT_EQ(onDisk.GetInt(Settings::PlayerPrefsKeys::GamesPlayed.Name, -1), 0);
  Engine::PlayerPrefs::UseInMemory();
  std::filesystem::remove_all(folder);
}

// An advert that reports back after the game has gone (quitting while it shows) finds nothing to
// call into.
TEST_F(GameFlowOffersTest, AnAdvertFinishingAfterTheSceneIsGoneDoesNothing) {
  StartNormalMatch();
  KillPlayer();
  Click("Canvas/ContinuePopup/WatchButton");
  ASSERT_TRUE(ads->IsFullScreenAdShowing());
  runtime.reset();
  network.CloseFullScreen();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

TEST_F(GameFlowOffersTest, DecliningReturnsToTheMenuOnTheNextFrame) {
  StartNormalMatch();
  KillPlayer();
  ASSERT_TRUE(ContinueOffer().IsOpen());
  const Engine::Vector2 at = ScreenCentre("Canvas/ContinuePopup/NoThanksButton");
  Engine::Input::PointerDown(0, at);
  Frames(1);
  Engine::Input::PointerUp(0, at);
  Frames(1);
  EXPECT_FALSE(ContinueOffer().IsOpen());
  Frames(1);
  EXPECT_EQ(State(), GameState::Menu);
}

TEST_F(GameFlowOffersTest, AnUnwatchedAdvertEndsTheMatch) {
  StartNormalMatch();
  KillPlayer();
  Click("Canvas/ContinuePopup/WatchButton");
  Finish(false);
  Frames(2);
  EXPECT_EQ(State(), GameState::Menu);
  EXPECT_EQ(director->Arena.Player, nullptr);
}

TEST_F(GameFlowOffersTest, AFourthDeathOffersNoContinue) {
  StartNormalMatch();
  for (int revive = 0; revive < 3; ++revive) {
    KillPlayer();
    ASSERT_TRUE(ContinueOffer().IsOpen()) << "death " << revive + 1;
    EXPECT_EQ(TextOf("Canvas/ContinuePopup/RevivesLeft"), revive == 2 ? "Last revive!" : "Revives left: " + std::to_string(3 - revive));
    Click("Canvas/ContinuePopup/WatchButton");
    Finish(true);
    Frames(1);
    ASSERT_EQ(State(), GameState::Playing);
  }
  EXPECT_EQ(flow->RevivesUsed(), 3);
  KillPlayer();
  EXPECT_FALSE(ContinueOffer().IsOpen());
  Seconds(1.8f);
  EXPECT_EQ(State(), GameState::Menu);
  EXPECT_EQ(GamesPlayed(), 1);
}

TEST_F(GameFlowOffersTest, TheBigSnakeOfferStartsBigWhenWatched) {
  Frames(2);
  Click("Canvas/MainMenu/PlayOfflineButton");
  ASSERT_TRUE(BigSnakeOffer().IsOpen());
  EXPECT_EQ(State(), GameState::Menu);
  EXPECT_EQ(TextOf("Canvas/BigSnakeOffer/Title"), "With Big Snake!");
  const auto& title = *Object("Canvas/BigSnakeOffer/Title").GetComponent<Engine::Text>();
  EXPECT_FLOAT_EQ(title.GetRectTransform().SizeDelta.x, 560.0f);
  EXPECT_TRUE(title.ResizeTextForBestFit);
  EXPECT_EQ(title.ResizeTextMinSize, 24);
  EXPECT_EQ(title.ResizeTextMaxSize, title.FontSize);
  EXPECT_EQ(TextOf("Canvas/BigSnakeOffer/WatchButton/Label"), "Start Big");
  EXPECT_EQ(TextOf("Canvas/BigSnakeOffer/NoThanksButton/Label"), "Play Normal");
  EXPECT_FALSE(Object("Canvas/BigSnakeOffer/RevivesLeft").ActiveSelf());
  // A second press while it is open changes nothing.
  flow->HandleCommand("StartMatch");
  EXPECT_EQ(State(), GameState::Menu);

  Click("Canvas/BigSnakeOffer/WatchButton");
  EXPECT_EQ(LastRewardedPlacement(), "big_snake");
  Finish(true);
  ASSERT_EQ(State(), GameState::Playing);
  EXPECT_FALSE(BigSnakeOffer().IsOpen());
  ASSERT_NE(director->Arena.Player, nullptr);
  EXPECT_EQ(director->Arena.Player->Score, 1000);
  EXPECT_EQ(GameFlowController::CurrentScore(), 1000);
}

TEST_F(GameFlowOffersTest, TheBackKeyOnTheBigSnakeOfferStartsANormalMatchInThePendingMode) {
  Frames(2);
  Click("Canvas/MainMenu/PlayOnlineButton");
  ASSERT_TRUE(BigSnakeOffer().IsOpen());
  PressBack();
  EXPECT_EQ(quitRequests, 0);
  EXPECT_FALSE(BigSnakeOffer().IsOpen());
  ASSERT_EQ(State(), GameState::Playing);
  EXPECT_TRUE(flow->OnlineMatch());
  EXPECT_EQ(director->Arena.Player->Score, 0);
}

TEST_F(GameFlowOffersTest, TheBigSnakeCountdownRunningOutStartsANormalMatch) {
  Frames(2);
  Click("Canvas/MainMenu/PlayOfflineButton");
  ASSERT_TRUE(BigSnakeOffer().IsOpen());
  Seconds(4.8f);
  EXPECT_EQ(State(), GameState::Menu);
  Seconds(0.4f);
  ASSERT_EQ(State(), GameState::Playing);
  // A few pellets may be eaten already, but nothing near the big start.
  EXPECT_LT(director->Arena.Player->Score, 50);
}

}  // namespace
