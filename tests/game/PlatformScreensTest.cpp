/*
 * Runs the permission question and the game services sheet over a playable scene. Each test
 * installs a screen on that scene, triggers it through the object behind it, runs a frame so that
 * it can appear, then reads its labels and clicks its buttons by object path. A menu click counter
 * and the count of quit requests show whether a touch or the back key got past the screen to the
 * game underneath.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/support/TempFolder.h"
#include "GameSceneFixture.h"
#include "platform/device/PermissionDialog.h"
#include "platform/gameservices/GameServicesScreens.h"
#include "engine/ui/Button.h"

namespace {

using namespace std::chrono_literals;
using Platform::DesktopGameServices;

// The platform's own screens over the playable scene: they take every touch while they show.
class PlatformScreensTest : public GameSceneFixture {
 protected:
  // Counts the clicks that reach a menu button outside the platform's sheets.
  void CountMenuClicks() {
    // Only clicks made after this call are counted, so call it once, before the first click that
    // matters.
    Object("Canvas/MainMenu/SkinsButton").GetComponent<Engine::Button>()->OnClick.AddListener([this] { ++menuClicks; });
  }

  bool Showing(const std::string& path) const {
    // A path that finds nothing also reads as not showing. Assert that a path shows before
    // expecting it to be gone, or a mistyped path passes unnoticed.
    Engine::GameObject* object = runtime->GetScene().Find(path);
    return object && object->ActiveInHierarchy();
  }

  TempFolder folder;
  int menuClicks = 0;
};

TEST_F(PlatformScreensTest, ThePermissionDialogAsksOnceAndKeepsTheMenuFromTouches) {
  Platform::RuntimePermissions permissions(folder / "permissions.json", Platform::DeviceProfile{});
  Platform::PermissionDialog::Install(runtime->GetScene(), permissions);
  std::vector<bool> answers;
  // Collecting the answers in a list checks how many times the callback ran as well as what it was
  // told.
  permissions.Request(Platform::RuntimePermissions::PostNotifications, [&](bool granted) { answers.push_back(granted); });
  Frames(1);
  ASSERT_TRUE(Showing("PermissionCanvas"));
  EXPECT_EQ(TextOf("PermissionCanvas/Sheet/Question"), "Allow Glimb.IO to send you notifications?");
  EXPECT_EQ(TextOf("PermissionCanvas/Sheet/DenyButton/Label"), "Don't allow");

  CountMenuClicks();
  Click("Canvas/MainMenu/SkinsButton");
  EXPECT_EQ(menuClicks, 0);
  // The request stays open until a button is pressed, and a click that lands on the covered menu
  // must not answer it.
  EXPECT_TRUE(answers.empty());

  Click("PermissionCanvas/Sheet/AllowButton");
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(Showing("PermissionCanvas"));
  EXPECT_TRUE(permissions.IsGranted(Platform::RuntimePermissions::PostNotifications));
  // A permission already granted is answered with true again, without the dialog coming back.
  permissions.Request(Platform::RuntimePermissions::PostNotifications, [&](bool granted) { answers.push_back(granted); });
  Frames(1);
  EXPECT_FALSE(Showing("PermissionCanvas"));
  EXPECT_EQ(answers, (std::vector<bool>{true, true}));
}

TEST_F(PlatformScreensTest, TheAchievementsAndLeaderboardScreensShowTheProfile) {
  Platform::DesktopGameServicesConfig config;
  config.Latency = 1ms;
  auto service = std::make_shared<DesktopGameServices>(
      folder / "game_services.json",
      Platform::GameServicesCatalog{{{"a1", "First Bite", "Reach a score of 100"}, {"a2", "Snake Rookie", "Reach a score of 1000"}},
                                    {{"s", "Top Scorers"}, {"k", "Top Killers"}}},
      config);
  Platform::GameServicesScreens::Install(runtime->GetScene(), service);
  // The labels below depend on these calls: one unlock out of two entries gives "1/2", and the
  // score of 150 ends the rank line. Flush comes last so that it covers them all.
  service->SignIn(false, nullptr);
  service->UnlockAchievement("a1");
  service->SubmitScore("s", 150);
  service->Flush();

  // The request comes from another thread, and the join completes it before the frame that has to
  // put the sheet up.
  std::thread([&] { service->ShowAchievements(); }).join();
  Frames(1);
  ASSERT_TRUE(Showing("GameServicesCanvas"));
  EXPECT_EQ(TextOf("GameServicesCanvas/Sheet/Title"), "Achievements  1/2");
  EXPECT_EQ(TextOf("GameServicesCanvas/Sheet/Achievements/Row/Name"), "First Bite");
  // With a start position of 0, rfind can match only at the beginning, so this tests the prefix
  // and leaves the rest of the text open.
  EXPECT_EQ(TextOf("GameServicesCanvas/Sheet/Achievements/Row/Status").rfind("Unlocked ", 0), 0u);
  CountMenuClicks();
  Click("Canvas/MainMenu/SkinsButton");
  EXPECT_EQ(menuClicks, 0);
  Click("GameServicesCanvas/Sheet/DoneButton");
  EXPECT_FALSE(Showing("GameServicesCanvas"));
  // The same click now arrives, which proves that the sheet caused the earlier zero and not a dead
  // listener.
  Click("Canvas/MainMenu/SkinsButton");
  EXPECT_EQ(menuClicks, 1);

  service->ShowLeaderboards();
  Frames(1);
  ASSERT_TRUE(Showing("GameServicesCanvas/Sheet/Leaderboards"));
  EXPECT_FALSE(Showing("GameServicesCanvas/Sheet/Achievements"));
  EXPECT_EQ(TextOf("GameServicesCanvas/Sheet/Leaderboards/Board/Name"), "Top Scorers");
  // The rank is taken from the service, so the test fixes only the wording: rank 7 would read
  // "Your rank: #7  (150)".
  const int rank = service->Leaderboards()[0].PlayerRank;
  EXPECT_EQ(TextOf("GameServicesCanvas/Sheet/Leaderboards/Board/YourRank"), "Your rank: #" + std::to_string(rank) + "  (150)");
}

TEST_F(PlatformScreensTest, TheBackKeyClosesThePlatformsScreenInsteadOfQuitting) {
  Platform::RuntimePermissions permissions(folder / "permissions.json", Platform::DeviceProfile{});
  Platform::PermissionDialog::Install(runtime->GetScene(), permissions);
  auto service = std::make_shared<DesktopGameServices>(folder / "game_services.json", Platform::GameServicesCatalog{});
  Platform::GameServicesScreens::Install(runtime->GetScene(), service);
  Frames(1);

  service->ShowAchievements();
  Frames(1);
  ASSERT_TRUE(Showing("GameServicesCanvas"));
  PressBack();
  EXPECT_FALSE(Showing("GameServicesCanvas"));
  EXPECT_EQ(quitRequests, 0);

  std::vector<bool> answers;
  permissions.Request(Platform::RuntimePermissions::PostNotifications, [&](bool granted) { answers.push_back(granted); });
  Frames(1);
  PressBack();
  EXPECT_FALSE(Showing("PermissionCanvas"));
  // Leaving with the back key counts as a refusal. It answers false once, and WouldAsk then
  // reports that the question will not be put again.
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(quitRequests, 0);
  EXPECT_FALSE(permissions.WouldAsk(Platform::RuntimePermissions::PostNotifications));

  PressBack();
  EXPECT_EQ(quitRequests, 1) << "with nothing over the menu the key quits again";
}

}  // namespace
