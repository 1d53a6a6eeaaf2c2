/*
 * Takes the desktop game services through sign-in, achievements, leaderboards and screen requests.
 * Answers arrive in callbacks on another thread, so the tests call Flush before they read what a
 * callback wrote. A restart is played by ending one service's scope and building another on the
 * same profile file, the only link between the two.
 */
#include "platform/gameservices/DesktopGameServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using Platform::DesktopGameServices;
using Platform::DesktopGameServicesConfig;
using Platform::SignInStatus;

// The order counts: the tests find a1 and the scores board at index 0, a2 and the kills board at
// index 1.
Platform::GameServicesCatalog Catalog() {
  return {{{"a1", "First Bite", "Score 100"}, {"a2", "Snake Rookie", "Score 1000"}}, {{"scores", "Top Scorers"}, {"kills", "Top Killers"}}};
}

// The mode has to be one that Parse accepts, since the result is dereferenced without a check. The
// 1 ms latency keeps each Flush short.
DesktopGameServicesConfig Fast(const char* mode = "ok") {
  DesktopGameServicesConfig config = *DesktopGameServicesConfig::Parse(mode);
  config.Latency = 1ms;
  return config;
}

// Turns the callback into a return value. Flush must come before the return, because the callback
// writes to locals of this function; a callback that did not run leaves otherThread false and
// fails the expectation.
SignInStatus SignIn(DesktopGameServices& service, bool interactive) {
  std::atomic<int> status{-1};
  std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> otherThread{false};
  service.SignIn(interactive, [&](SignInStatus s) {
    otherThread = std::this_thread::get_id() != caller;
    status = static_cast<int>(s);
  });
  service.Flush();
  EXPECT_TRUE(otherThread);
  return static_cast<SignInStatus>(status.load());
}

TEST(DesktopGameServicesTest, ModesDecideTheSignInAnswers) {
  struct Case {
    const char* mode;
    SignInStatus silent;
    SignInStatus interactive;
  };
  const Case cases[] = {
      {"ok", SignInStatus::Success, SignInStatus::Success},
      {"signed-out", SignInStatus::Canceled, SignInStatus::Success},
      {"cancel-sign-in", SignInStatus::Canceled, SignInStatus::Canceled},
      {"fail-sign-in", SignInStatus::InternalError, SignInStatus::InternalError},
      {"unavailable", SignInStatus::NotConfigured, SignInStatus::NotConfigured},
  };
  for (const Case& c : cases) {
    // A new folder for each mode keeps a sign-in remembered in one profile out of the next row.
    TempFolder folder;
    DesktopGameServices service(folder / "game_services.json", Catalog(), Fast(c.mode));
    EXPECT_EQ(SignIn(service, false), c.silent) << c.mode;
    EXPECT_EQ(SignIn(service, true), c.interactive) << c.mode;
  }
  EXPECT_FALSE(DesktopGameServicesConfig::Parse("maybe"));
}

TEST(DesktopGameServicesTest, UnlocksAndScoresNeedASignedInPlayerAndSurviveARestart) {
  TempFolder folder;
  {
    DesktopGameServices service(folder / "game_services.json", Catalog(), Fast());
    // Counts the requests answered with false: two before the sign-in, then the unknown
    // achievement as the third.
    std::atomic<int> refused{0};
    service.UnlockAchievement("a1", [&](bool ok) { refused += ok ? 0 : 1; });
    service.SubmitScore("scores", 300, [&](bool ok) { refused += ok ? 0 : 1; });
    service.Flush();
    EXPECT_EQ(refused, 2);
    EXPECT_FALSE(service.Achievements()[0].UnlockedAt);

    ASSERT_EQ(SignIn(service, false), SignInStatus::Success);
    service.UnlockAchievement("a1");
    service.UnlockAchievement("a1");
    service.UnlockAchievement("unknown", [&](bool ok) { refused += ok ? 0 : 1; });
    service.SubmitScore("scores", 1200);
    service.SubmitScore("scores", 700);  // not better: the best stays
    service.SubmitScore("kills", 3);
    service.Flush();
    EXPECT_EQ(refused, 3);
  }
  // Not signed in, so the achievements and scores below have to come from the stored profile.
  DesktopGameServices again(folder / "game_services.json", Catalog(), Fast());
  const auto achievements = again.Achievements();
  ASSERT_EQ(achievements.size(), 2u);
  EXPECT_EQ(achievements[0].Name, "First Bite");
  ASSERT_TRUE(achievements[0].UnlockedAt);
  EXPECT_LT(std::chrono::system_clock::now() - *achievements[0].UnlockedAt, 1min);
  EXPECT_FALSE(achievements[1].UnlockedAt);

  const auto boards = again.Leaderboards(20);
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards[0].Name, "Top Scorers");
  EXPECT_EQ(boards[0].PlayerBest, 1200);
  // Ranks count from 1, so rank 4 would be Top[3] and the row above it Top[2]. The assertion stops
  // the test at rank 1, where the second index would be -1, and at rank 0, which means no rank.
  ASSERT_GT(boards[0].PlayerRank, 1);
  const auto& mine = boards[0].Top[static_cast<std::size_t>(boards[0].PlayerRank - 1)];
  EXPECT_TRUE(mine.IsPlayer);
  EXPECT_EQ(mine.Score, 1200);
  EXPECT_GE(boards[0].Top[static_cast<std::size_t>(boards[0].PlayerRank - 2)].Score, 1200);
  EXPECT_EQ(boards[1].PlayerBest, 3);
}

TEST(DesktopGameServicesTest, ABoardWithoutThePlayersScoreHasNoRankAndRespectsTheTopCount) {
  TempFolder folder;
  DesktopGameServices service(folder / "game_services.json", Catalog(), Fast());
  const auto boards = service.Leaderboards(3);
  // The board still fills its three rows with other players; 0 only says that this player has no
  // score on it.
  EXPECT_EQ(boards[0].PlayerRank, 0);
  ASSERT_EQ(boards[0].Top.size(), 3u);
  EXPECT_GE(boards[0].Top[0].Score, boards[0].Top[1].Score);
}

TEST(DesktopGameServicesTest, ACorruptProfileIsKeptAsideAndTheServiceStartsFresh) {
  // One text is no JSON, one is JSON but no object, and one is an object with a date that cannot
  // be read.
  for (const char* text : {"not json", "[]", R"({"achievements": {"a1": "yesterday"}, "scores": {"scores": 5}})"}) {
    TempFolder folder;
    folder.Write("game_services.json", text);
    DesktopGameServices service(folder / "game_services.json", Catalog(), Fast());
    EXPECT_FALSE(service.Achievements()[0].UnlockedAt) << text;
    // The last text also holds a score of 5, yet no rank is expected: one bad value discards the
    // profile as a whole, not just its own entry.
    EXPECT_EQ(service.Leaderboards()[0].PlayerRank, 0) << text;
    EXPECT_EQ(SignIn(service, false), SignInStatus::Success) << text;
  }
}

TEST(DesktopGameServicesTest, AnInteractiveSignInIsRememberedForTheNextSilentOne) {
  TempFolder folder;
  {
    DesktopGameServices service(folder / "game_services.json", Catalog(), Fast("signed-out"));
    EXPECT_EQ(SignIn(service, false), SignInStatus::Canceled);
    EXPECT_EQ(SignIn(service, true), SignInStatus::Success);
  }
  DesktopGameServices again(folder / "game_services.json", Catalog(), Fast());
  EXPECT_EQ(SignIn(again, false), SignInStatus::Success);
}

TEST(DesktopGameServicesTest, ScreenRequestsAreTakenOnce) {
  TempFolder folder;
  DesktopGameServices service(folder / "game_services.json", Catalog(), Fast());
  EXPECT_EQ(service.TakeScreenRequest(), DesktopGameServices::Screen::None);
  // The request is left on one thread and taken on another; the join makes sure it is there before
  // it is taken.
  std::thread([&] { service.ShowAchievements(); }).join();
  EXPECT_EQ(service.TakeScreenRequest(), DesktopGameServices::Screen::Achievements);
  EXPECT_EQ(service.TakeScreenRequest(), DesktopGameServices::Screen::None);
}

}  // namespace
