/*
 * Checks how scores, kills and match results become achievement unlocks, leaderboard entries and
 * logged events. FakeGameServices plays the platform and records what it was asked to do, while
 * ReadyServiceSdk holds the events. PlayGamesService keeps its state in statics that outlive a
 * test, so the fixture resets the process state on both sides of each test. Sign-in answers travel
 * through the main thread queue, which has to be drained before a test looks at the result.
 */
#include "Services/PlayGamesService.h"

#include <gtest/gtest.h>

#include <memory>

#include "FakeGameServices.h"
#include "ProcessState.h"
#include "ReadyServiceSdk.h"
#include "Services/GPGSIds.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PlayerPrefs.h"

namespace {

using Platform::SignInStatus;
using Services::PlayGamesService;

class PlayGamesServiceTest : public ::testing::Test {
 protected:
  // The reset comes first so that it cannot undo the setup after it. The fake already exists here
  // because member initializers run before the constructor body.
  PlayGamesServiceTest() {
    ResetProcessState();
    services = std::make_unique<ReadyServiceSdk>();
    PlayGamesService::SetSdk(sdk);
  }
  ~PlayGamesServiceTest() override {
    services.reset();
    ResetProcessState();
  }

  // Starts the service and hands its sign-in answer to the main thread.
  void SignInSilently(SignInStatus answer = SignInStatus::Success) {
    // The answer has to be in place before Start asks for it, and Drain then delivers it.
    sdk->SilentAnswer = answer;
    PlayGamesService::Start();
    Engine::MainThreadQueue::Drain();
  }

  // Ids come back in the order they were logged, so comparing the lists checks order too.
  std::vector<std::string> UnlockEvents() const {
    std::vector<std::string> ids;
    for (const auto& e : services->Named("unlock_achievement")) ids.push_back(ReadyServiceSdk::Text(e, "achievement_id"));
    return ids;
  }

  // Gives the lowest `steps` rungs of a ladder; 0 gives an empty list. Steps must stay within 0 to
  // 5, since the range is not checked against the array.
  static std::vector<std::string> First(const std::array<const char*, 5>& ladder, int steps) {
    return {ladder.begin(), ladder.begin() + steps};
  }

  // Shared with PlayGamesService through SetSdk. A test that replaces this pointer must call
  // SetSdk again, or the service goes on using the old fake.
  std::shared_ptr<FakeGameServices> sdk = std::make_shared<FakeGameServices>();
  std::unique_ptr<ReadyServiceSdk> services;
};

TEST_F(PlayGamesServiceTest, TheScoreLadderUnlocksAtItsThresholdsInclusive) {
  // Pairs of a score and the number of rungs it unlocks. Each threshold (100, 1000, 2000, 3000 and
  // 5000) is tried exactly and one point below.
  const std::pair<int, int> cases[] = {{0, 0},    {99, 0},   {100, 1},  {999, 1},  {1000, 2},   {1999, 2},
                                       {2000, 3}, {2999, 3}, {3000, 4}, {4999, 4}, {5000, 5}, {1'000'000, 5}};
  for (const auto& [score, steps] : cases) {
    // Unlocks happen once per process, so each score needs a reset, and a new fake whose list
    // starts empty.
    ResetProcessState();
    services = std::make_unique<ReadyServiceSdk>();
    sdk = std::make_shared<FakeGameServices>();
    PlayGamesService::SetSdk(sdk);
    SignInSilently();
    PlayGamesService::OnScore(score);
    EXPECT_EQ(sdk->Unlocks, First(PlayGamesService::ScoreAchievements, steps)) << score;
    EXPECT_EQ(UnlockEvents(), First(PlayGamesService::ScoreAchievements, steps)) << score;
    PlayGamesService::OnScore(score);
    EXPECT_EQ(sdk->Unlocks.size(), static_cast<std::size_t>(steps)) << "nothing twice in one process";
  }
}

TEST_F(PlayGamesServiceTest, PassingTwoThresholdsInOneFrameUnlocksBothInOrder) {
  SignInSilently();
  // 60 is below the first threshold. The jump to 1500 then crosses 100 and 1000 together, and the
  // lower one must come first.
  PlayGamesService::OnScore(60);
  PlayGamesService::OnScore(1500);
  EXPECT_EQ(sdk->Unlocks, (std::vector<std::string>{GPGSIds::achievement_first_bite, GPGSIds::achievement_snake_rookie}));
}

TEST_F(PlayGamesServiceTest, TheKillLadderFollowsTotalKillsAtExactlyOneFiveTenTwentyFiveFifty) {
  SignInSilently();
  std::vector<int> unlockedAt;
  for (int kill = 1; kill <= 60; ++kill) {
    // Comparing the count around each kill pins the exact kill that unlocks. Going on to 60 shows
    // that nothing follows the rung at 50.
    const std::size_t before = sdk->Unlocks.size();
    PlayGamesService::OnPlayerKill();
    if (sdk->Unlocks.size() != before) unlockedAt.push_back(kill);
  }
  EXPECT_EQ(unlockedAt, (std::vector<int>{1, 5, 10, 25, 50}));
  EXPECT_EQ(sdk->Unlocks, First(PlayGamesService::KillAchievements, 5));
  EXPECT_EQ(PlayGamesService::TotalKills(), 60);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("total_kills"), 60);
}

TEST_F(PlayGamesServiceTest, KillsCountAcrossMatchesFromTheStoredTotal) {
  // Four stored kills pass only the first rung, at 1. The next kill makes five and reaches the
  // second.
  Engine::PlayerPrefs::SetInt("total_kills", 4);
  SignInSilently();
  EXPECT_EQ(sdk->Unlocks, First(PlayGamesService::KillAchievements, 1));  // caught up at sign-in
  PlayGamesService::OnPlayerKill();
  EXPECT_EQ(sdk->Unlocks, First(PlayGamesService::KillAchievements, 2));
  // Only the rung reached by playing is logged; the one caught up at sign-in leaves no event.
  EXPECT_EQ(UnlockEvents(), std::vector<std::string>{GPGSIds::achievement_snake_slayer});
}

TEST_F(PlayGamesServiceTest, ALateSignInCatchesUpWithoutUnlockEvents) {
  SignInSilently(SignInStatus::Canceled);
  EXPECT_FALSE(PlayGamesService::IsSignedIn());
  // While signed out nothing reaches the platform, but kills are still added to the local total.
  PlayGamesService::OnScore(2000);
  for (int i = 0; i < 6; ++i) PlayGamesService::OnPlayerKill();
  PlayGamesService::ReportMatch(2000, 6);
  EXPECT_TRUE(sdk->Unlocks.empty());
  EXPECT_TRUE(sdk->Scores.empty());
  EXPECT_EQ(PlayGamesService::TotalKills(), 6);

  Engine::PlayerPrefs::SetInt("best_score", 2000);
  sdk->InteractiveAnswer = SignInStatus::Success;
  // Asking for a screen while signed out starts the interactive sign-in, and its success triggers
  // the catch-up.
  PlayGamesService::ShowAchievements(nullptr);
  Engine::MainThreadQueue::Drain();
  ASSERT_TRUE(PlayGamesService::IsSignedIn());
  // A best score of 2000 passes three score rungs and 6 kills pass two kill rungs, with the score
  // ladder first. Only the score goes to a leaderboard during the catch-up.
  std::vector<std::string> expected = First(PlayGamesService::ScoreAchievements, 3);
  for (const std::string& id : First(PlayGamesService::KillAchievements, 2)) expected.push_back(id);
  EXPECT_EQ(sdk->Unlocks, expected);
  EXPECT_TRUE(UnlockEvents().empty());
  EXPECT_EQ(sdk->Scores, (std::vector<std::pair<std::string, long long>>{{GPGSIds::leaderboard_top_scorers, 2000}}));
  const auto signIns = services->Named("play_games_sign_in");
  ASSERT_EQ(signIns.size(), 2u);
  EXPECT_EQ(ReadyServiceSdk::Int(signIns[0], "success"), 0);
  EXPECT_EQ(ReadyServiceSdk::Int(signIns[1], "success"), 1);
  // After the catch-up the ladders go on with events again.
  PlayGamesService::OnScore(3000);
  EXPECT_EQ(UnlockEvents(), std::vector<std::string>{GPGSIds::achievement_snake_hunter});
}

TEST_F(PlayGamesServiceTest, MatchReportsSkipEmptyValues) {
  SignInSilently();
  // Each value is judged by itself: (0, 0) sends nothing, (-3, 2) sends only the kills and (450,
  // 0) only the score, so three reports make two entries.
  PlayGamesService::ReportMatch(0, 0);
  PlayGamesService::ReportMatch(-3, 2);
  PlayGamesService::ReportMatch(450, 0);
  EXPECT_EQ(sdk->Scores, (std::vector<std::pair<std::string, long long>>{
                             {GPGSIds::leaderboard_top_killers, 2}, {GPGSIds::leaderboard_top_scorers, 450}}));
}

TEST_F(PlayGamesServiceTest, StartRunsOnceAndOnlyWhenTheServiceIsSetUp) {
  // A Start without an id must not use up the single run, because the first Start after the id is
  // set still has to activate.
  sdk->Id.clear();
  PlayGamesService::Start();
  EXPECT_EQ(sdk->Activations, 0);
  sdk->Id = "glimbio-test";
  PlayGamesService::Start();
  PlayGamesService::Start();
  Engine::MainThreadQueue::Drain();
  EXPECT_EQ(sdk->Activations, 1);
  EXPECT_EQ(sdk->SilentSignIns, 1);
  EXPECT_TRUE(PlayGamesService::IsSignedIn());
}

TEST_F(PlayGamesServiceTest, TheScreensOpenOrSayWhyNot) {
  struct Case {
    const char* name;
    bool configured;
    bool phone;
    SignInStatus silent;
    SignInStatus interactive;
    std::string message;  // empty: the screen opens
    int interactiveSignIns;
  };
  // Each row runs once for the high scores and once for the achievements. The silent answer is
  // used at start, the interactive one only if the player is still signed out when a screen is
  // requested.
  const Case cases[] = {
      {"signed in", true, true, SignInStatus::Success, SignInStatus::Success, "", 0},
      {"signs in", true, true, SignInStatus::Canceled, SignInStatus::Success, "", 1},
      {"cancels", true, true, SignInStatus::Canceled, SignInStatus::Canceled, "Sign in to Google Play Games to see this", 1},
      {"fails", true, true, SignInStatus::InternalError, SignInStatus::InternalError, "Sign in to Google Play Games to see this", 1},
      {"not set up", false, true, SignInStatus::Success, SignInStatus::Success, "Play Games is not set up yet", 0},
      {"desktop", false, false, SignInStatus::Success, SignInStatus::Success, "Play Games works on Android devices", 0},
  };
  for (const Case& c : cases) {
    for (const bool highScores : {true, false}) {
      ResetProcessState();
      services = std::make_unique<ReadyServiceSdk>();
      sdk = std::make_shared<FakeGameServices>();
      PlayGamesService::SetSdk(sdk);
      PlayGamesService::RunsOnPhone = c.phone;
      int leaves = 0;
      PlayGamesService::AppLeavesForService = [&] { ++leaves; };
      // The id has to be cleared before SignInSilently, which calls Start.
      if (!c.configured) sdk->Id.clear();
      SignInSilently(c.silent);
      sdk->InteractiveAnswer = c.interactive;
      std::vector<std::string> messages;
      const auto unavailable = [&](const std::string& m) { messages.push_back(m); };
      if (highScores) {
        PlayGamesService::ShowHighScores(unavailable);
      } else {
        PlayGamesService::ShowAchievements(unavailable);
      }
      Engine::MainThreadQueue::Drain();
      const bool opens = c.message.empty();
      // Comparing whole lists also catches a message that is given twice.
      EXPECT_EQ(messages, opens ? std::vector<std::string>{} : std::vector<std::string>{c.message}) << c.name;
      EXPECT_EQ(sdk->InteractiveSignIns, c.interactiveSignIns) << c.name;
      EXPECT_EQ(sdk->LeaderboardScreens, opens && highScores ? 1 : 0) << c.name;
      EXPECT_EQ(sdk->AchievementScreens, opens && !highScores ? 1 : 0) << c.name;
      // A configured service reports leaving the app exactly once, even if the player cancels and
      // no screen opens, and not a second time when a screen follows the sign-in.
      EXPECT_EQ(leaves, c.configured ? 1 : 0) << c.name;
      const auto opened = services->Named("play_games_open");
      ASSERT_EQ(opened.size(), opens ? 1u : 0u) << c.name;
      if (opens) {
        EXPECT_EQ(ReadyServiceSdk::Text(opened[0], "screen"), highScores ? "high_scores" : "achievements");
        EXPECT_EQ(ReadyServiceSdk::Text(opened[0], "result"), "opened");
      }
    }
  }
}

TEST_F(PlayGamesServiceTest, WithoutAServiceEverythingIsANoOp) {
  PlayGamesService::SetSdk(nullptr);
  PlayGamesService::Start();
  PlayGamesService::OnScore(5000);
  PlayGamesService::OnPlayerKill();
  PlayGamesService::ReportMatch(5000, 3);
  std::string message;
  // No drain follows, so the message has to arrive before ShowAchievements returns.
  PlayGamesService::ShowAchievements([&](const std::string& m) { message = m; });
  EXPECT_FALSE(PlayGamesService::IsAvailable());
  EXPECT_EQ(message, "Play Games is not set up yet");
  // The kill is counted even with no service to report it to.
  EXPECT_EQ(PlayGamesService::TotalKills(), 1);
}

}  // namespace
