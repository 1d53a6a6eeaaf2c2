/*
 * Tests push messaging in two parts: asking for the notification permission after enough finished
 * games, and starting the messaging itself with its channel, token and topic. The service is
 * static, so the fixture resets the process state around each test and hands in the platform parts
 * through SetMessagingPlatform. Desktop versions of those parts stand in for the phone's and keep
 * their state in a temporary folder. Results come back through the main-thread queue, which a test
 * must drain before it looks at them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "ProcessState.h"
#include "ReadyServiceSdk.h"
#include "RemoteConfigFixture.h"
#include "Services/FirebaseService.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PlayerPrefs.h"
#include "platform/device/RuntimePermissions.h"
#include "platform/notifications/DesktopNotifications.h"
#include "platform/http/HttpClient.h"
#include "platform/push/DesktopPushMessaging.h"
#include "platform/services/ServicesServer.h"

namespace {

using Platform::DeviceProfile;
using Platform::RuntimePermissions;
using Services::FirebaseService;

// Keeps the remote settings, the temporary folder and the open permission dialog for one test. The
// dialog's answer is stored and not given at once, so a test can look at the state while the
// dialog is still open.
class FirebaseMessagingTest : public ::testing::Test {
 protected:
  FirebaseMessagingTest() {
    ResetProcessState();
    FirebaseService::SetRemoteSource(remote);
  }
  ~FirebaseMessagingTest() override { ResetProcessState(); }

  // A phone of `level` whose permission dialog the test answers through `answer`.
  void UsePhone(int level) {
    const DeviceProfile profile{true, level};
    DeviceProfile::SetCurrent(profile);
    permissions = std::make_shared<RuntimePermissions>(folder / "permissions.json", profile);
    permissions->presenter = [this](const std::string&, RuntimePermissions::Answer a) {
      ++dialogs;
      answer = std::move(a);
    };
    FirebaseService::SetMessagingPlatform({nullptr, permissions, nullptr});
  }

  // The count of finished games is a plain preference, so tests set it directly instead of
  // playing.
  void FinishGames(int games) { Engine::PlayerPrefs::SetInt("__A_A_G_", games); }

  TempFolder folder;
  std::shared_ptr<FakeRemoteSource> remote = std::make_shared<FakeRemoteSource>();
  std::shared_ptr<RuntimePermissions> permissions;
  RuntimePermissions::Answer answer;
  int dialogs = 0;
};

TEST_F(FirebaseMessagingTest, ThePermissionIsAskedOnceAtTheConfiguredGameCountAndNeverAgain) {
  ReadyServiceSdk services;
  UsePhone(34);
  remote->Set("push_permission_after_games", "3");
  int leaves = 0;
  // Counts how often the game is told that the permission dialog is about to take over the screen.
  FirebaseService::AppLeavesForPermission = [&] { ++leaves; };
  // Counts 0, 1 and 2 are below the configured 3, so no dialog may open yet.
  for (int games = 0; games < 3; ++games) {
    FinishGames(games);
    EXPECT_FALSE(FirebaseService::RequestPushPermissionOnce()) << games;
  }
  FinishGames(3);
  EXPECT_TRUE(FirebaseService::RequestPushPermissionOnce());
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(leaves, 1);
  // Recorded as soon as the dialog opens, before an answer, so a prompt that is left unanswered
  // still counts as used.
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("push_permission_prompted"), 1);
  EXPECT_FALSE(FirebaseService::RequestPushPermissionOnce()) << "the dialog is still open";
  answer(false);
  const auto events = services.Named("push_permission");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(ReadyServiceSdk::Text(events[0], "result"), "denied");
  // After a refusal, more games must not bring the dialog back, although the count stays above the
  // threshold.
  for (int games = 4; games < 10; ++games) {
    FinishGames(games);
    EXPECT_FALSE(FirebaseService::RequestPushPermissionOnce());
  }
  EXPECT_EQ(dialogs, 1);
}

TEST_F(FirebaseMessagingTest, GrantingIsLoggedAndTheDefaultAsksAfterTheFirstGame) {
  ReadyServiceSdk services;
  // Level 33 is the first Android level on which notifications need a permission granted at run
  // time.
  UsePhone(33);
  // No games are finished and no threshold is configured; the default of 1 then lets the first
  // game trigger the dialog.
  EXPECT_FALSE(FirebaseService::RequestPushPermissionOnce());
  FinishGames(1);
  ASSERT_TRUE(FirebaseService::RequestPushPermissionOnce());
  answer(true);
  EXPECT_EQ(ReadyServiceSdk::Text(services.Named("push_permission").at(0), "result"), "granted");
}

TEST_F(FirebaseMessagingTest, NoPromptOnOldPhonesTheDesktopAGrantedPermissionOrANegativeSchedule) {
  struct Case {
    const char* name;
    DeviceProfile profile;
    const char* afterGames;
    bool alreadyGranted;
    bool asks;
  };
  // A threshold of "-4" works as 0, so it asks with no finished game. "soon" can't be read and
  // falls back to 1, which the one finished game meets.
  const Case cases[] = {
      {"Android 12", {true, 32}, "1", false, false},   {"Android 8", {true, 26}, "1", false, false},
      {"desktop", {false, 0}, "1", false, false},      {"granted", {true, 34}, "1", true, false},
      {"negative counts as 0", {true, 34}, "-4", false, true}, {"unreadable value", {true, 34}, "soon", false, true},
  };
  for (const Case& c : cases) {
    // Each row needs a clean start, as the flag set by one prompt would keep later rows from
    // asking.
    ResetProcessState();
    FirebaseService::SetRemoteSource(remote);
    remote->Set("push_permission_after_games", c.afterGames);
    // A folder per row, so that a permission saved by one row isn't found by the next.
    TempFolder own;
    DeviceProfile::SetCurrent(c.profile);
    auto granted = std::make_shared<RuntimePermissions>(own / "permissions.json", c.profile);
    // Says yes at once, both for the advance grant below and for a prompt the service opens.
    granted->presenter = [](const std::string&, RuntimePermissions::Answer a) { a(true); };
    if (c.alreadyGranted) granted->Request(RuntimePermissions::PostNotifications, nullptr);
    FirebaseService::SetMessagingPlatform({nullptr, granted, nullptr});
    // The negative row must ask with 0 games; the others get the 1 game that would satisfy their
    // threshold.
    FinishGames(c.afterGames[0] == '-' ? 0 : 1);
    EXPECT_EQ(FirebaseService::RequestPushPermissionOnce(), c.asks) << c.name;
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("push_permission_prompted"), c.asks ? 1 : 0) << c.name;
  }
}

TEST_F(FirebaseMessagingTest, StartingMessagingMakesTheChannelKeepsTheTokenAndSubscribesToAll) {
  ReadyServiceSdk services;
  LogCapture log;
  auto push = std::make_shared<Platform::DesktopPushMessaging>(
      Platform::DesktopPushMessaging::Options{folder / "push.json", {}, /*OpenedFromNotification=*/true, false, {}});
  auto notifications = std::make_shared<Platform::DesktopNotifications>(folder / "notifications.json", nullptr);
  notifications->Initialize();
  FirebaseService::SetMessagingPlatform({push, nullptr, notifications});
  FirebaseService::StartMessaging();
  // Flush comes before Drain, because the queue can run only what the messaging work has already
  // posted.
  push->Flush();
  Engine::MainThreadQueue::Drain();

  ASSERT_EQ(notifications->Channels().size(), 1u);
  const auto channel = notifications->Channels()[0];
  EXPECT_EQ(channel.Id, "game_updates");
  EXPECT_EQ(channel.Name, "Game updates");
  EXPECT_EQ(channel.Description, "News, events and rewards from Glimb.IO");
  EXPECT_EQ(channel.Importance, 3);
  ASSERT_EQ(FirebaseService::PushToken().size(), 64u);
  // The token must not appear in the log.
  for (const auto& line : log.Infos()) EXPECT_EQ(line.find(FirebaseService::PushToken()), std::string::npos) << line;
  // One event, because the options say that the app was opened from a notification.
  EXPECT_EQ(services.Named("push_opened").size(), 1u);
  Platform::JsonFile state(folder / "push.json", "");
  // Read back from the saved file, so this shows that the subscription reached the messaging side
  // and wasn't merely requested.
  EXPECT_EQ(state.Load()["topics"], nlohmann::json::array({"all"}));
  EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(FirebaseMessagingTest, AMessageOpenedFromTheServicesServerIsLoggedOnTheMainThread) {
  ReadyServiceSdk services;
  Platform::ServicesServer server({});
  ASSERT_TRUE(server.Start());
  Platform::DesktopPushMessaging::Options options{folder / "push.json", {}, false, false, {}};
  // The address is asked for after Start, once the server is running, and has to be set before the
  // options move into the messaging object.
  options.Server.Url = server.Address("/push");
  auto push = std::make_shared<Platform::DesktopPushMessaging>(std::move(options));
  FirebaseService::SetMessagingPlatform({push, nullptr, nullptr});
  FirebaseService::StartMessaging();
  push->Flush();
  const auto post = [&](const char* body) {
    return Platform::HttpClient::Post(server.Address("/push"), body, "application/json", std::chrono::seconds(2)).Status;
  };
  // Sent first and not marked as opened, so it must add no event; the final count of 1 depends on
  // that.
  ASSERT_EQ(post(R"({"title": "News", "body": "Not opened: the game leaves it"})"), 200);
  ASSERT_EQ(post(R"({"title": "Weekend event", "opened": true})"), 200);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The message arrives in its own time, so the test polls for up to five seconds. It drains the
  // queue in each round because the event is logged from there.
  while (services.Named("push_opened").empty() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Engine::MainThreadQueue::Drain();
  }
  EXPECT_EQ(services.Named("push_opened").size(), 1u);
}

TEST_F(FirebaseMessagingTest, FailuresOfTheChannelAndTheTopicOnlyWarn) {
  ReadyServiceSdk services;
  LogCapture log;
  auto push = std::make_shared<Platform::DesktopPushMessaging>(
      Platform::DesktopPushMessaging::Options{folder / "push.json", {}, false, /*FailTopics=*/true, {}});
  auto notifications = std::make_shared<Platform::DesktopNotifications>(folder / "notifications.json", nullptr);
  notifications->FailWith("no manager");
  FirebaseService::SetMessagingPlatform({push, nullptr, notifications});
  FirebaseService::StartMessaging();
  push->Flush();
  Engine::MainThreadQueue::Drain();
  // The topic warning follows the channel warning, so a failed channel doesn't stop the rest of
  // the start, and the token below still arrives.
  EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"[FCM] Notification channel not created: no manager",
                                                      "[FCM] Topic subscribe failed: the messaging service is unavailable"}));
  EXPECT_FALSE(FirebaseService::PushToken().empty());
}

TEST_F(FirebaseMessagingTest, NothingStartsBeforeTheServiceIsReadyOrBelowChannelLevels) {
  auto push = std::make_shared<Platform::DesktopPushMessaging>(Platform::DesktopPushMessaging::Options{folder / "push.json", {}, false, false, {}});
  auto notifications = std::make_shared<Platform::DesktopNotifications>(folder / "notifications.json", nullptr);
  FirebaseService::SetMessagingPlatform({push, nullptr, notifications});
  // No service is ready yet, so this call must leave neither a token nor a channel.
  FirebaseService::StartMessaging();
  push->Flush();
  Engine::MainThreadQueue::Drain();
  EXPECT_TRUE(FirebaseService::PushToken().empty());
  EXPECT_TRUE(notifications->Channels().empty());

  ReadyServiceSdk services;
  // Notification channels came with Android level 26. At 25 none is made, but the token still
  // arrives.
  DeviceProfile::SetCurrent({true, 25});
  FirebaseService::StartMessaging();
  push->Flush();
  Engine::MainThreadQueue::Drain();
  EXPECT_TRUE(notifications->Channels().empty());
  EXPECT_FALSE(FirebaseService::PushToken().empty());
}

}  // namespace
