#include <gtest/gtest.h>

#include <memory>

#include "tests/support/TempFolder.h"
#include "FakeGameServices.h"
#include "GameSceneFixture.h"
#include "ReadyServiceSdk.h"
#include "Services/GPGSIds.h"
#include "Services/PlayGamesService.h"
#include "UI/MessageToast.h"
#include "platform/device/RuntimePermissions.h"

namespace {

using Core::GameState;
using Platform::SignInStatus;
using Services::PlayGamesService;

// The game services from the menu and the match: the flow controller's calls into them.
class GameServicesFlowTest : public GameSceneFixture {
 protected:
  GameServicesFlowTest() {
    services = std::make_unique<ReadyServiceSdk>();
    // The SDK has to be set before Start, which signs in through it at once.
    PlayGamesService::SetSdk(sdk);
    PlayGamesService::Start();  // the loading sequence's silent sign-in
  }

  std::string Toast() const { return game.Interface.Toast->label->GetText(); }

  // Needs a running match, as it writes to the arena's player. The 120 frames outlast the death
  // screen, so callers can press menu buttons straight afterwards.
  void Die() {
    director->Arena.Player->IsDead = true;
    Frames(2);
    Seconds(2.0f);  // the death screen runs out into the menu
  }

  std::shared_ptr<FakeGameServices> sdk = std::make_shared<FakeGameServices>();
  std::unique_ptr<ReadyServiceSdk> services;
};

TEST_F(GameServicesFlowTest, TheMenuButtonsOpenTheServicesScreens) {
  Frames(2);
  EXPECT_EQ(sdk->SilentSignIns, 1) << "once, though the flow controller starts the service again";
  ASSERT_TRUE(PlayGamesService::IsSignedIn());
  Click("Canvas/MainMenu/AchievementsButton");
  Click("Canvas/MainMenu/HighScoresButton");
  EXPECT_EQ(sdk->AchievementScreens, 1);
  EXPECT_EQ(sdk->LeaderboardScreens, 1);
  // The events come in the order they were logged, so the two entries line up with the two taps.
  const auto opened = services->Named("play_games_open");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(ReadyServiceSdk::Text(opened[0], "screen"), "achievements");
  EXPECT_EQ(ReadyServiceSdk::Text(opened[1], "screen"), "high_scores");
}

TEST_F(GameServicesFlowTest, AFailedSignInShowsTheToastAndTheGamePlaysOn) {
  struct Case {
    const char* name;
    bool configured;
    SignInStatus answer;
    const char* toast;
  };
  const Case cases[] = {
      {"sign-in fails", true, SignInStatus::InternalError, "Sign in to Google Play Games to see this"},
      {"not set up", false, SignInStatus::Success, "Play Games is not set up yet"},
  };
  for (const Case& c : cases) {
    // Both cases share one scene, so the process-wide services are reset and given new recorders;
    // counts from the first case would otherwise reach the second.
    ResetProcessState();
    services = std::make_unique<ReadyServiceSdk>();
    sdk = std::make_shared<FakeGameServices>();
    // The SDK would answer Success in this case, which shows that a missing id is enough to refuse
    // the screen.
    if (!c.configured) sdk->Id.clear();
    // Both answers are set, so a tap that tries an interactive sign-in after the silent one fails
    // as well.
    sdk->SilentAnswer = sdk->InteractiveAnswer = c.answer;
    PlayGamesService::SetSdk(sdk);
    PlayGamesService::Start();
    Frames(2);
    Click("Canvas/MainMenu/HighScoresButton");
    Frames(1);
    EXPECT_EQ(Toast(), c.toast) << c.name;
    EXPECT_EQ(sdk->LeaderboardScreens, 0) << c.name;
    const auto opened = services->Named("play_games_open");
    ASSERT_EQ(opened.size(), 1u) << c.name;
    EXPECT_EQ(ReadyServiceSdk::Text(opened[0], "screen"), "high_scores");
    EXPECT_EQ(ReadyServiceSdk::Text(opened[0], "result"), "unavailable");

    Click("Canvas/MainMenu/PlayOfflineButton");
    ASSERT_EQ(State(), GameState::Playing) << c.name;
    // Far above the 100 points that unlock an achievement when signed in, so the empty list below
    // is due to the sign-in.
    director->Arena.Player->Score = 1500;
    Frames(2);
    // Also brings the scene back to the menu, where the next case begins.
    Die();
    EXPECT_EQ(State(), GameState::Menu) << c.name;
    EXPECT_TRUE(sdk->Unlocks.empty()) << c.name;
  }
}

TEST_F(GameServicesFlowTest, AMatchUnlocksTheScoreLadderAndReportsTheLife) {
  Frames(2);
  Click("Canvas/MainMenu/PlayOfflineButton");
  ASSERT_EQ(State(), GameState::Playing);
  // One point short of the first step, then exactly on it, to pin the limit as inclusive.
  director->Arena.Player->Score = 99;
  Frames(2);
  EXPECT_TRUE(sdk->Unlocks.empty());
  director->Arena.Player->Score = 100;
  Frames(2);
  EXPECT_EQ(sdk->Unlocks, std::vector<std::string>{GPGSIds::achievement_first_bite});
  director->Arena.Player->RegisterKill();
  // No frame runs after the kill: its unlock is sent from within the call, unlike the one for the
  // score.
  ASSERT_EQ(sdk->Unlocks.size(), 2u);
  EXPECT_EQ(sdk->Unlocks[1], GPGSIds::achievement_first_blood);
  // Lets the flow take in the kill before the death, so that the life is reported with 1 kill.
  Frames(1);
  Die();
  EXPECT_EQ(sdk->Scores, (std::vector<std::pair<std::string, long long>>{{GPGSIds::leaderboard_top_scorers, 100},
                                                                           {GPGSIds::leaderboard_top_killers, 1}}));
}

TEST_F(GameServicesFlowTest, ThePermissionIsAskedAfterTheFirstGameAndNeverAgain) {
  TempFolder folder;
  auto permissions = std::make_shared<Platform::RuntimePermissions>(folder / "permissions.json", Platform::DeviceProfile{});
  int dialogs = 0;
  // Refuses at once, so the later matches show that a denial is not followed by another request.
  permissions->presenter = [&](const std::string&, Platform::RuntimePermissions::Answer answer) {
    ++dialogs;
    answer(false);
  };
  Services::FirebaseService::SetMessagingPlatform({nullptr, permissions, nullptr});
  // Longer than the one-second wait measured in the next test, so only the lack of a played game
  // can hold the dialog back.
  Seconds(1.5f);
  EXPECT_EQ(dialogs, 0) << "no game played yet";
  for (int match = 0; match < 3; ++match) {
    Click("Canvas/MainMenu/PlayOfflineButton");
    ASSERT_EQ(State(), GameState::Playing);
    Die();
    ASSERT_EQ(State(), GameState::Menu);
    EXPECT_EQ(dialogs, 1) << "after match " << match + 1;
  }
  EXPECT_EQ(ReadyServiceSdk::Text(services->Named("push_permission").at(0), "result"), "denied");
}

TEST_F(GameServicesFlowTest, ThePermissionIsAskedASecondAfterStartWhenGamesWerePlayedBefore) {
  TempFolder folder;
  // Stored before the first frame, so the flow finds earlier games when its wait begins.
  Engine::PlayerPrefs::SetInt("__A_A_G_", 4);
  auto permissions = std::make_shared<Platform::RuntimePermissions>(folder / "permissions.json", Platform::DeviceProfile{});
  int dialogs = 0;
  // Leaves the request unanswered; only the moment the dialog appears matters here.
  permissions->presenter = [&](const std::string&, Platform::RuntimePermissions::Answer) { ++dialogs; };
  Services::FirebaseService::SetMessagingPlatform({nullptr, permissions, nullptr});
  // 48 frames, then 24 more: the dialog has to come between 0.8 and 1.2 seconds.
  Seconds(0.8f);
  EXPECT_EQ(dialogs, 0);
  Seconds(0.4f);
  EXPECT_EQ(dialogs, 1);
}

}  // namespace
