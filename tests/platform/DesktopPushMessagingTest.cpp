/*
 * Takes the desktop push service through a start: handlers are registered, its work is flushed,
 * and only then are the collected token and messages checked. Each test works in temporary folders
 * of its own, so a push.json from one can't reach another. The options are filled by position:
 * state file, message file, a flag for the opened notification, a flag that makes subscribing
 * fail, and the server settings.
 */
#include "platform/push/DesktopPushMessaging.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

using Platform::DesktopPushMessaging;
using Platform::PushMessage;

// The handlers may run on another thread than the test, so they fill this under its mutex.
struct Received {
  std::mutex mutex;
  std::string token;
  std::vector<PushMessage> messages;
};

// The handlers keep a reference to `received`, so it has to outlive `push`. The tests declare it
// first, and locals are destroyed in reverse order.
std::string StartAndCollect(DesktopPushMessaging& push, Received& received) {
  push.Start(
      [&](const std::string& token) {
        std::lock_guard lock(received.mutex);
        received.token = token;
      },
      [&](const PushMessage& message) {
        std::lock_guard lock(received.mutex);
        received.messages.push_back(message);
      });
  push.Flush();
  std::lock_guard lock(received.mutex);
  return received.token;
}

TEST(DesktopPushMessagingTest, TheTokenIsMadeOncePerInstallation) {
  TempFolder folder;
  Received first;
  Received second;
  std::string token;
  {
    // The block ends this instance before the next one opens the same push.json, as two launches
    // would.
    DesktopPushMessaging push({folder / "push.json", {}, false, false, {}});
    token = StartAndCollect(push, first);
  }
  EXPECT_EQ(token.size(), 64u);
  DesktopPushMessaging again({folder / "push.json", {}, false, false, {}});
  EXPECT_EQ(StartAndCollect(again, second), token);
  TempFolder other;
  Received third;
  DesktopPushMessaging elsewhere({other / "push.json", {}, false, false, {}});
  EXPECT_NE(StartAndCollect(elsewhere, third), token);
}

TEST(DesktopPushMessagingTest, DeliversTheOpenedNotificationAndAMessageFromAFile) {
  TempFolder folder;
  folder.Write("message.json", R"({"title": "Weekend event", "body": "Double food!", "data": {"event": "double", "n": 2}})");
  Received received;
  DesktopPushMessaging push({folder / "push.json", folder / "message.json", true, false, {}});
  StartAndCollect(push, received);
  ASSERT_EQ(received.messages.size(), 2u);
  EXPECT_TRUE(received.messages[0].NotificationOpened);
  EXPECT_FALSE(received.messages[1].NotificationOpened);
  EXPECT_EQ(received.messages[1].Title, "Weekend event");
  EXPECT_EQ(received.messages[1].Data.at("event"), "double");
  // Data values arrive as texts, so the JSON number 2 is read as "2".
  EXPECT_EQ(received.messages[1].Data.at("n"), "2");
}

TEST(DesktopPushMessagingTest, BadMessageFilesDeliverNothing) {
  for (const char* text : {"{", "{}", R"({"title": 5})"}) {
    TempFolder folder;
    folder.Write("message.json", text);
    EXPECT_FALSE(DesktopPushMessaging::ReadMessage(folder / "message.json")) << text;
  }
  TempFolder folder;
  EXPECT_FALSE(DesktopPushMessaging::ReadMessage(folder / "missing.json"));
}

TEST(DesktopPushMessagingTest, TopicSubscriptionsAreKeptOrFailWithAMessage) {
  for (const bool failing : {false, true}) {
    TempFolder folder;
    DesktopPushMessaging push({folder / "push.json", {}, false, failing, {}});
    std::mutex mutex;
    std::vector<std::string> errors;
    // The same topic is asked for twice: both calls get their answer, yet the stored list names it
    // once.
    for (int i = 0; i < 2; ++i) {
      push.SubscribeToTopic("all", [&](const std::string& error) {
        std::lock_guard lock(mutex);
        errors.push_back(error);
      });
    }
    // Both callbacks must have run before `errors` is read below without the lock.
    push.Flush();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].empty(), !failing);
    if (!failing) {
      Platform::JsonFile state(folder / "push.json", "");
      EXPECT_EQ(state.Load()["topics"], nlohmann::json::array({"all"}));
    }
  }
}

}  // namespace
