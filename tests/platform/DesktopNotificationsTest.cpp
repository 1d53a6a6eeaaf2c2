/*
 * Checks that planned notifications outlive a restart in a JSON file, are posted when due and are
 * dropped when they came due with no service running. Posting goes through a function handed to
 * the service: Recording notes the titles instead of showing anything, and nullptr is passed where
 * posting is not under test. The service posts in the background, so the tests call Flush before
 * they compare the plan in memory, from Planned, with the one on disk, from ReadPlan.
 */
#include "platform/notifications/DesktopNotifications.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using Platform::DesktopNotifications;
using Platform::LocalNotification;
using Clock = std::chrono::system_clock;

// Only the time and the title vary (the body repeats the title), so tests tell entries apart by
// title and can check the fixed fields after a restart.
LocalNotification At(Clock::time_point when, const std::string& title) {
  return {"daily_reminders", title, "body of " + title, "ic_stat_glimbio", {0.25f, 0.9f, 0.4f, 1.0f}, "evening", true, when};
}

// Filled by the service's poster while the test waits. The mutex guards the titles; the count is
// atomic so that a test can poll it without the lock.
struct Posted {
  std::mutex mutex;
  std::vector<std::string> titles;
  std::atomic<int> count{0};
};

// The returned function keeps a reference to `posted`, which therefore has to outlive the service;
// the tests declare it first. With `serviceRuns` false it reports an error, as on a desktop
// without a notification service.
DesktopNotifications::Poster Recording(Posted& posted, bool serviceRuns = true) {
  return [&posted, serviceRuns](const LocalNotification& n, std::string& error) {
    {
      std::lock_guard lock(posted.mutex);
      posted.titles.push_back(n.Title);
    }
    // Raised after the title is stored, so whoever sees the new count also finds the title.
    ++posted.count;
    if (!serviceRuns) error = "org.freedesktop.Notifications was not provided";
    return serviceRuns;
  };
}

TEST(DesktopNotificationsTest, ThePlanSurvivesARestartEarliestFirstWithEveryField) {
  TempFolder folder;
  const auto now = Clock::now();
  Posted posted;
  {
    DesktopNotifications service(folder / "notifications.json", Recording(posted));
    service.Initialize();
    service.RegisterChannel({"daily_reminders", "Daily reminders", "A morning and an evening reminder to play", 3});
    // The later one goes in first, so the order expected below cannot come from the order of the
    // calls.
    service.Schedule(At(now + 48h, "later"));
    service.Schedule(At(now + 5h, "sooner"));
    service.Flush();
  }
  DesktopNotifications again(folder / "notifications.json", Recording(posted));
  again.Initialize();
  const auto plan = again.Planned();
  ASSERT_EQ(plan.size(), 2u);
  EXPECT_EQ(plan[0].Title, "sooner");
  EXPECT_EQ(plan[1].Title, "later");
  EXPECT_EQ(plan[0].SmallIcon, "ic_stat_glimbio");
  EXPECT_EQ(plan[0].IntentData, "evening");
  EXPECT_FLOAT_EQ(plan[0].Accent.g, 0.9f);
  // The cast drops fractions, so a time that lost part of a second in the file still passes: a
  // difference of -0.7 s counts as 0.
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(plan[0].FireTime - (now + 5h)).count(), 0);
  ASSERT_EQ(again.Channels().size(), 1u);
  EXPECT_EQ(again.Channels()[0].Description, "A morning and an evening reminder to play");
  EXPECT_EQ(DesktopNotifications::ReadPlan(folder / "notifications.json").size(), 2u);
  EXPECT_EQ(posted.count, 0);
}

TEST(DesktopNotificationsTest, CancellingClearsThePlanOnDisk) {
  TempFolder folder;
  DesktopNotifications service(folder / "notifications.json", nullptr);
  service.Initialize();
  service.Schedule(At(Clock::now() + 5h, "one"));
  service.CancelAllScheduled();
  service.Flush();
  EXPECT_TRUE(service.Planned().empty());
  EXPECT_TRUE(DesktopNotifications::ReadPlan(folder / "notifications.json").empty());
}

TEST(DesktopNotificationsTest, ADueNotificationIsPostedOnceAndLeavesThePlanAlsoWithoutAService) {
  for (const bool serviceRuns : {true, false}) {
    TempFolder folder;
    Posted posted;
    DesktopNotifications service(folder / "notifications.json", Recording(posted, serviceRuns));
    service.Initialize();
    service.Schedule(At(Clock::now() + 50ms, "due soon"));
    service.Schedule(At(Clock::now() + 10h, "tonight"));
    // Waits at most 200 x 10 ms = 2 s and stops at the first post.
    for (int i = 0; i < 200 && posted.count == 0; ++i) std::this_thread::sleep_for(10ms);
    // The count rises while the poster is still running, so the service may not have finished with
    // the entry yet.
    service.Flush();
    // A post that failed counts as well: it is not tried again, and its entry leaves the plan all
    // the same.
    EXPECT_EQ(posted.count, 1) << serviceRuns;
    ASSERT_EQ(service.Planned().size(), 1u);
    EXPECT_EQ(service.Planned()[0].Title, "tonight");
    EXPECT_EQ(DesktopNotifications::ReadPlan(folder / "notifications.json").size(), 1u);
  }
}

TEST(DesktopNotificationsTest, NotificationsThatCameDueWhileClosedAreDroppedAtStart) {
  TempFolder folder;
  {
    DesktopNotifications service(folder / "notifications.json", nullptr);
    service.Initialize();
    service.Schedule(At(Clock::now() + 5h, "kept"));
    service.Flush();
  }
  // Edit the file as if the first one had been due an hour ago.
  folder.Write("notifications.json",
               R"({"planned": [{"channel": "daily_reminders", "title": "missed", "body": "b", "fire_time": )" +
                   std::to_string(Clock::to_time_t(Clock::now() - 1h)) +
                   R"(}, {"channel": "daily_reminders", "title": "kept", "body": "b", "fire_time": )" +
                   std::to_string(Clock::to_time_t(Clock::now() + 5h)) + "}]}");
  Posted posted;
  DesktopNotifications service(folder / "notifications.json", Recording(posted));
  // Loading drops the entry from an hour ago without calling the poster, so a late start does not
  // show old reminders.
  service.Initialize();
  ASSERT_EQ(service.Planned().size(), 1u);
  EXPECT_EQ(service.Planned()[0].Title, "kept");
  EXPECT_EQ(posted.count, 0);
}

TEST(DesktopNotificationsTest, BadFilesAreKeptAsideAndBadEntriesSkipped) {
  struct Case {
    const char* text;
    std::size_t kept;
    int asideFiles;
  };
  // Text that is no JSON object is set aside as a file. An object with an unusable plan is not,
  // and in the last row only the bad entries go: one without a channel, a bare number and one with
  // a fire time too large, which leaves 1 of 4.
  const Case cases[] = {
      {"{\"planned\": [", 0, 1},
      {"[1, 2, 3]", 0, 1},
      {"{\"planned\": 7}", 0, 0},
      {R"({"planned": [{"title": "no channel"}, 5, {"channel": "c", "title": "t", "body": "b", "fire_time": 99999999999999},
                       {"channel": "c", "title": "ok", "body": "b", "fire_time": 4000000000}]})", 1, 0},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("notifications.json", c.text);
    DesktopNotifications service(folder / "notifications.json", nullptr);
    service.Initialize();
    EXPECT_EQ(service.Planned().size(), c.kept) << c.text;
    EXPECT_EQ(folder.Count("notifications.json.corrupt-"), c.asideFiles) << c.text;
    service.Schedule(At(Clock::now() + 5h, "new"));
    service.Flush();
    // The new entry joins those that were kept, 1 + 1 = 2 in the last row, so a bad file does not
    // stop later saves.
    EXPECT_EQ(DesktopNotifications::ReadPlan(folder / "notifications.json").size(), c.kept + 1) << c.text;
  }
}

TEST(DesktopNotificationsTest, AFailingServiceThrowsFromEveryCall) {
  TempFolder folder;
  DesktopNotifications service(folder / "notifications.json", nullptr);
  // Set before Initialize, so that the very first call already throws, and in the calling thread,
  // where the caller can catch it.
  service.FailWith("service gone");
  EXPECT_THROW(service.Initialize(), std::runtime_error);
  EXPECT_THROW(service.CancelAllScheduled(), std::runtime_error);
  EXPECT_THROW(service.Schedule(At(Clock::now(), "x")), std::runtime_error);
}

}  // namespace
