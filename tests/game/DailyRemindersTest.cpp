/*
 * Tests the planning of morning and evening reminders for today and the seven days after it. A
 * test fixes the clock through PlanAt, which replans at once, and then inspects what the recording
 * notification service was given. Expected times are local wall-clock times, so the fixture sets
 * the process time zone and puts the old one back afterwards. Other tests cover the remote
 * settings, the shuffled texts, failures, the app's pause and quit events, and installation.
 */
#include "Services/DailyReminders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "ProcessState.h"
#include "ReadyServiceSdk.h"
#include "RemoteConfigFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "platform/device/DeviceProfile.h"
#include "platform/notifications/LocalNotifications.h"

namespace {

using Clock = std::chrono::system_clock;
using Services::DailyReminders;

// Central European time with its daylight-saving rule, written out so no time-zone database is needed.
constexpr const char* Berlin = "CET-1CEST,M3.5.0,M10.5.0/3";

// Records what is planned; `failure` makes every call throw like a broken service.
class RecordingNotifications : public Platform::LocalNotifications {
 public:
  void Initialize() override { ThrowIfFailing(); }
  void RegisterChannel(const Platform::NotificationChannel& c) override {
    ThrowIfFailing();
    channels.push_back(c);
  }
  // Answers even while `failure` is set; the calls that set up or change the plan are the ones
  // that throw.
  std::optional<Platform::OpenedNotification> OpenedFrom() const override { return opened; }
  void CancelAllScheduled() override {
    ThrowIfFailing();
    // Comes after the failure check, so a cancel that throws is not counted and leaves the plan as
    // it was.
    ++cancels;
    planned.clear();
  }
  void Schedule(const Platform::LocalNotification& n) override {
    ThrowIfFailing();
    planned.push_back(n);
  }
  std::vector<Platform::LocalNotification> Planned() const override { return planned; }

  std::vector<Platform::NotificationChannel> channels;
  std::vector<Platform::LocalNotification> planned;
  std::optional<Platform::OpenedNotification> opened;
  std::string failure;
  int cancels = 0;

 private:
  void ThrowIfFailing() const {
    if (!failure.empty()) throw std::runtime_error(failure);
  }
};

// Uses the process time zone, so the result depends on the last UseZone call.
std::tm LocalOf(Clock::time_point at) {
  const std::time_t time = Clock::to_time_t(at);
  std::tm local{};
  localtime_r(&time, &local);
  return local;
}

// Builds a time point from a local date in the current zone. tm counts years from 1900 and months
// from 0, so June 2026 becomes year 126, month 5.
Clock::time_point LocalTime(int year, int month, int day, int hour, int minute) {
  std::tm moment{};
  moment.tm_year = year - 1900;
  moment.tm_mon = month - 1;
  moment.tm_mday = day;
  moment.tm_hour = hour;
  moment.tm_min = minute;
  // Lets mktime work out whether summer time applies. With 0 here, 07:30 in June would be read as
  // standard time and come out as 08:30 on the Berlin summer clock.
  moment.tm_isdst = -1;
  return Clock::from_time_t(std::mktime(&moment));
}

// A comma every three digits, whatever locales the machine has.
struct CommaGrouping : std::numpunct<char> {
  char do_thousands_sep() const override { return ','; }
  // A character with the value 3, not the digit '3'. The last group size repeats, so 1234567
  // becomes 1,234,567.
  std::string do_grouping() const override { return "\3"; }
};

// Holds a reminder component wired to the recording service, with warnings collected from the log.
// The time zone, the log sink and the service state belong to the whole process, so they are set
// up and put back around each test.
class DailyRemindersTest : public ::testing::Test {
 protected:
  DailyRemindersTest() {
    ResetProcessState();
    Services::FirebaseService::SetRemoteSource(Remote);
    const char* zone = std::getenv("TZ");
    // Copied into a string because the setenv in UseZone may invalidate the pointer from getenv.
    // An unset variable stays distinct from an empty one, so the destructor knows whether to
    // restore or remove it.
    savedZone = zone ? std::optional<std::string>(zone) : std::nullopt;
    UseZone(Berlin);
    reminders.notifications = notifications;
    Engine::Log::SetSink([this](Engine::Log::Level level, std::string_view line) {
      if (level == Engine::Log::Level::Warning) warnings.emplace_back(line);
    });
  }
  ~DailyRemindersTest() override {
    ResetProcessState();
    // The sink captured `this`, so it must be gone before the fixture's members are.
    Engine::Log::SetSink(nullptr);
    if (savedZone) {
      setenv("TZ", savedZone->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  static void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    // Makes the C library take up the new TZ value; localtime_r alone need not look at it again.
    tzset();
  }

  void PlanAt(Clock::time_point now) {
    // Captured by value, since this clock stays in place after PlanAt returns and later events
    // such as pause use it too.
    reminders.Now = [now] { return now; };
    reminders.Reschedule();
  }

  // Copies one slot's reminders in the order they were scheduled; the slot name travels in
  // IntentData.
  std::vector<Platform::LocalNotification> Slot(const std::string& slot) const {
    std::vector<Platform::LocalNotification> found;
    for (const auto& n : notifications->planned) {
      if (n.IntentData == slot) found.push_back(n);
    }
    return found;
  }

  // Every planned reminder is in its slot's hour (local), after the quiet hours, once per day.
  void ExpectWellFormed(Clock::time_point now, int morningHour, int eveningHour) const {
    std::vector<int> days;
    for (const auto& n : notifications->planned) {
      const std::tm local = LocalOf(n.FireTime);
      EXPECT_EQ(local.tm_hour, n.IntentData == "morning" ? morningHour : eveningHour) << n.Title;
      EXPECT_LE(local.tm_min, 40);
      // Strictly later: a reminder exactly three hours ahead would fail.
      EXPECT_GT(n.FireTime, now + std::chrono::hours(3));
      // The last reminder falls on the seventh day after today, less than eight days ahead; the
      // extra hour allows for the 25-hour day in autumn.
      EXPECT_LE(n.FireTime, now + std::chrono::hours(24 * 8 + 1));
      EXPECT_EQ(n.ChannelId, "daily_reminders");
      EXPECT_EQ(n.SmallIcon, "ic_stat_glimbio");
      EXPECT_TRUE(n.AutoCancel);
      EXPECT_FLOAT_EQ(n.Accent.r, 0.24705882f);
      EXPECT_FLOAT_EQ(n.Accent.g, 0.8901961f);
      EXPECT_FLOAT_EQ(n.Accent.b, 0.41960785f);
      EXPECT_FLOAT_EQ(n.Accent.a, 1.0f);
    }
    for (const char* slot : {"morning", "evening"}) {
      std::vector<std::string> titles;
      std::vector<int> daysOfSlot;
      for (const auto& n : Slot(slot)) {
        titles.push_back(n.Title);
        // The day of the year is enough to tell days apart, as a plan spans little more than a
        // week, even across New Year.
        daysOfSlot.push_back(LocalOf(n.FireTime).tm_yday);
      }
      // adjacent_find compares neighbours only, so equal texts must first be sorted next to each
      // other.
      std::sort(titles.begin(), titles.end());
      EXPECT_EQ(std::adjacent_find(titles.begin(), titles.end()), titles.end()) << "a text used twice";
      std::sort(daysOfSlot.begin(), daysOfSlot.end());
      EXPECT_EQ(std::adjacent_find(daysOfSlot.begin(), daysOfSlot.end()), daysOfSlot.end()) << "two in one day";
    }
  }

  std::optional<std::string> savedZone;
  const std::shared_ptr<FakeRemoteSource> Remote = std::make_shared<FakeRemoteSource>();
  std::shared_ptr<RecordingNotifications> notifications = std::make_shared<RecordingNotifications>();
  Engine::Scene scene;
  // Refers to a component living in `scene`, which must therefore be declared first. It already
  // exists when the constructor body runs.
  DailyReminders& reminders = *scene.CreateObject("DailyReminders")->AddComponent<DailyReminders>();
  std::vector<std::string> warnings;
};

TEST_F(DailyRemindersTest, HalfPastSevenSkipsTodaysMorningAndPlansFifteen) {
  const auto now = LocalTime(2026, 6, 10, 7, 30);
  PlanAt(now);
  // Three hours on it is 10:30, past this morning's 9:00 to 9:40 window. That leaves mornings on
  // the 11th to 17th and evenings on the 10th to 17th, 7 + 8 = 15.
  EXPECT_EQ(Slot("morning").size(), 7u);
  EXPECT_EQ(Slot("evening").size(), 8u);
  EXPECT_EQ(LocalOf(Slot("evening").front().FireTime).tm_mday, 10);
  EXPECT_EQ(LocalOf(Slot("morning").front().FireTime).tm_mday, 11);
  ExpectWellFormed(now, 9, 19);
}

TEST_F(DailyRemindersTest, TenAtNightPlansSevenOfEach) {
  const auto now = LocalTime(2026, 6, 10, 22, 0);
  PlanAt(now);
  // At 22:00 both of today's windows are over, so the plan covers the 11th to 17th.
  EXPECT_EQ(Slot("morning").size(), 7u);
  EXPECT_EQ(Slot("evening").size(), 7u);
  ExpectWellFormed(now, 9, 19);
}

TEST_F(DailyRemindersTest, TheQuietHoursAfterAVisitKeepTheNextThreeHoursFree) {
  // 16:30: today's evening reminder at 19:00-19:40 comes only if it falls after 19:30.
  for (int minute = 0; minute < 60; minute += 7) {
    const auto now = LocalTime(2026, 6, 10, 16, minute);
    PlanAt(now);
    ExpectWellFormed(now, 9, 19);
    // Seven later evenings are certain. Today's depends on its random minute: at 16:00 the limit
    // is 19:00, while at 16:56 it is 19:56 and no minute up to 19:40 can pass.
    EXPECT_GE(Slot("evening").size(), 7u);
  }
  const auto now = LocalTime(2026, 6, 10, 18, 0);
  PlanAt(now);
  // From 18:00 the limit is 21:00, well past 19:40, so today's evening is out for certain.
  EXPECT_EQ(Slot("evening").size(), 7u);
}

TEST_F(DailyRemindersTest, SlotHoursComeFromTheRemoteListWithinTheirClamps) {
  // The remote text lists an on switch, the morning hour and the evening hour. Only a switch of 1
  // plans in these rows; 0 and 2 plan nothing. Mornings are held to 5 to 12 and evenings to 15 to
  // 22, so "1,3,30" gives 5 and 22. An hour that is absent or unreadable falls back to 9 or 19 by
  // itself, without spoiling the other.
  struct Case {
    const char* remote;
    std::size_t planned;
    int morning;
    int evening;
  };
  const Case cases[] = {
      {"1,3,30", 16, 5, 22}, {"1,13,14", 16, 12, 15}, {"1,7", 16, 7, 19}, {"1,x,20", 16, 9, 20},
      {"0,9,19", 0, 9, 19},  {"2,9,19", 0, 9, 19},    {"", 16, 9, 19},
  };
  // Midnight: both of today's reminders are more than three hours away.
  const auto now = LocalTime(2026, 6, 10, 0, 30);
  for (const Case& c : cases) {
    Remote->Set("daily_reminders", c.remote);
    notifications->planned.assign(3, {});  // an old plan, to be cancelled whatever comes
    PlanAt(now);
    // In the switched-off rows this is 0 and not 3, which shows that cancelling happens even when
    // nothing new is planned.
    EXPECT_EQ(notifications->planned.size(), c.planned) << c.remote;
    ExpectWellFormed(now, c.morning, c.evening);
  }
}

TEST_F(DailyRemindersTest, ReplanningCancelsTheOldPlanFirst) {
  PlanAt(LocalTime(2026, 6, 10, 7, 30));
  const int cancelsBefore = notifications->cancels;
  const auto later = LocalTime(2026, 6, 12, 20, 0);
  PlanAt(later);
  EXPECT_EQ(notifications->cancels, cancelsBefore + 1);
  // At 20:00 the three quiet hours end at 23:00, after the evening window, leaving seven of each.
  EXPECT_EQ(notifications->planned.size(), 14u);
  ExpectWellFormed(later, 9, 19);
  // Coming back from a pause doesn't replan. Pausing and quitting each do once, which takes the
  // count from +1 to +3.
  reminders.OnApplicationPause(false);
  EXPECT_EQ(notifications->cancels, cancelsBefore + 1);
  reminders.OnApplicationPause(true);
  reminders.OnApplicationQuit();
  EXPECT_EQ(notifications->cancels, cancelsBefore + 3);
}

TEST_F(DailyRemindersTest, DaylightSavingChangeDaysKeepTheWallClockHour) {
  // Clocks go forward on 29 March 2026 and back on 25 October 2026.
  for (const auto& now : {LocalTime(2026, 3, 27, 22, 0), LocalTime(2026, 10, 23, 22, 0)}) {
    PlanAt(now);
    ASSERT_EQ(notifications->planned.size(), 14u);
    // Stepping by 24 hours would fail here: 9:00 on 28 March plus 24 hours is 10:00 on the 29th,
    // the day the clocks go forward.
    ExpectWellFormed(now, 9, 19);
    const auto mornings = Slot("morning");
    std::vector<int> days;
    for (const auto& n : mornings) days.push_back(LocalOf(n.FireTime).tm_yday);
    std::sort(days.begin(), days.end());
    // The days are already known to differ, so seven of them with 6 between first and last leave
    // no gap.
    EXPECT_EQ(days.back() - days.front(), 6) << "seven consecutive days";
  }
}

TEST_F(DailyRemindersTest, TheBestScoreFillsInTheTextsOrTheirPairsAreDropped) {
  std::mt19937 random(1);
  // The locale takes ownership of the facet and deletes it, so the bare `new` needs no matching
  // delete.
  const std::locale commas(std::locale::classic(), new CommaGrouping);
  for (const auto& source : {std::span<const DailyReminders::Message>(DailyReminders::MorningMessages),
                             std::span<const DailyReminders::Message>(DailyReminders::EveningMessages)}) {
    // Each list has 12 pairs, one of which names the best score. With no score, or a negative one,
    // that pair is left out and 11 remain.
    const auto none = DailyReminders::Shuffled(source, 0, random, commas);
    EXPECT_EQ(none.size(), 11u);
    EXPECT_EQ(DailyReminders::Shuffled(source, -5, random, commas).size(), 11u);
    for (const auto& r : none) EXPECT_EQ(r.Title.find("{best}"), std::string::npos);
    const auto filled = DailyReminders::Shuffled(source, 12345, random, commas);
    ASSERT_EQ(filled.size(), 12u);
    int mentions = 0;
    for (const auto& r : filled) {
      EXPECT_EQ(r.Title.find("{best}"), std::string::npos);
      mentions += r.Title.find("12,345") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(mentions, 1);
  }
  const auto titles = DailyReminders::Shuffled(DailyReminders::MorningMessages, 12345, random, commas);
  EXPECT_NE(std::find_if(titles.begin(), titles.end(), [](const auto& r) { return r.Title == "Your best score is 12,345 🎯"; }),
            titles.end());
  // The classic locale doesn't group digits, so the same score reads 12345 here.
  const auto evening = DailyReminders::Shuffled(DailyReminders::EveningMessages, 12345, random, std::locale::classic());
  EXPECT_NE(std::find_if(evening.begin(), evening.end(), [](const auto& r) { return r.Title == "Can you beat 12345 tonight? 🔥"; }),
            evening.end());
}

TEST_F(DailyRemindersTest, ShufflingUsesEveryPairOnceInARandomOrder) {
  // Separate generators with fixed seeds, so the two shuffles don't share a sequence and the run
  // can be repeated.
  std::mt19937 first(3);
  std::mt19937 second(4);
  const auto a = DailyReminders::Shuffled(DailyReminders::EveningMessages, 10, first, std::locale::classic());
  const auto b = DailyReminders::Shuffled(DailyReminders::EveningMessages, 10, second, std::locale::classic());
  std::vector<std::string> sortedA;
  std::vector<std::string> sortedB;
  for (const auto& r : a) sortedA.push_back(r.Title);
  for (const auto& r : b) sortedB.push_back(r.Title);
  EXPECT_NE(sortedA, sortedB);
  // Once sorted, both lists must be equal: the shuffles differ in order but not in content.
  std::sort(sortedA.begin(), sortedA.end());
  std::sort(sortedB.begin(), sortedB.end());
  EXPECT_EQ(sortedA, sortedB);
}

TEST_F(DailyRemindersTest, PlannedTextsAreTheListsTextsWithTheBestScore) {
  // Must be stored before PlanAt, because the texts are filled in while planning.
  Engine::PlayerPrefs::SetInt("best_score", 4200);
  PlanAt(LocalTime(2026, 6, 10, 0, 30));
  for (const auto& n : notifications->planned) {
    const auto& list = n.IntentData == "morning" ? DailyReminders::MorningMessages : DailyReminders::EveningMessages;
    // Title and body have to match the same entry, so a title joined to another entry's body would
    // count as unknown.
    const bool known = std::any_of(list.begin(), list.end(), [&](const auto& m) {
      std::string title(m.Title);
      if (const auto at = title.find("{best}"); at != std::string::npos) title.replace(at, 6, n.Title.substr(at, 4));
      return title == n.Title && m.Body == n.Body;
    });
    EXPECT_TRUE(known) << n.Title;
  }
}

TEST_F(DailyRemindersTest, StrangeClocksAndZonesPlanSafely) {
  // These moments are built while Berlin is still the zone, so noon in the last rows is 10:00 UTC.
  // UseZone in the loop changes only how the planner reads them.
  const std::pair<const char*, Clock::time_point> cases[] = {
      {Berlin, Clock::from_time_t(0)},
      {Berlin, LocalTime(1901, 12, 14, 12, 0)},
      {Berlin, LocalTime(2200, 1, 1, 12, 0)},
      {"Not/AZone", LocalTime(2026, 6, 10, 12, 0)},
      {"", LocalTime(2026, 6, 10, 12, 0)},
  };
  for (const auto& [zone, now] : cases) {
    UseZone(zone);
    PlanAt(now);
    // Two slots on eight days, today included, give at most 16.
    EXPECT_LE(notifications->planned.size(), 16u) << zone;
    for (const auto& n : notifications->planned) EXPECT_GT(n.FireTime, now + std::chrono::hours(3));
  }
}

TEST_F(DailyRemindersTest, AFailingServiceOnlyWarns) {
  notifications->failure = "service gone";
  reminders.Start();
  // Setup and scheduling each catch their own failure, so the first one doesn't keep the second
  // from being tried.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], "[Reminders] Setup failed: service gone");
  EXPECT_EQ(warnings[1], "[Reminders] Scheduling failed: service gone");
}

TEST_F(DailyRemindersTest, StartRegistersTheChannelAndPlans) {
  reminders.Now = [] { return LocalTime(2026, 6, 10, 7, 30); };
  reminders.Start();
  ASSERT_EQ(notifications->channels.size(), 1u);
  EXPECT_EQ(notifications->channels[0].Id, "daily_reminders");
  EXPECT_EQ(notifications->channels[0].Name, "Daily reminders");
  EXPECT_EQ(notifications->channels[0].Description, "A morning and an evening reminder to play");
  EXPECT_EQ(notifications->planned.size(), 15u);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(DailyRemindersTest, OpeningFromAReminderIsLoggedWithItsSlot) {
  ReadyServiceSdk services;
  notifications->opened = Platform::OpenedNotification{"daily_reminders", "evening"};
  reminders.Start();
  const auto opened = services.Named("reminder_opened");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(ReadyServiceSdk::Text(opened[0], "slot"), "evening");

  ReadyServiceSdk again;
  // Opened from another channel, so the second start must log nothing. The fresh SDK above keeps
  // the first start's event out of this check.
  notifications->opened = Platform::OpenedNotification{"game_updates", "x"};
  reminders.Start();
  EXPECT_TRUE(again.Named("reminder_opened").empty());
}

TEST_F(DailyRemindersTest, InstallsOnlyOnAPhoneAndOnlyOnce) {
  Engine::Scene other;
  Platform::DeviceProfile::SetCurrent(*Platform::DeviceProfile::Parse("desktop"));
  // An existing instance is returned before the device is considered, even for another scene and
  // on a desktop.
  EXPECT_EQ(DailyReminders::Install(other, notifications), &reminders);  // the fixture's instance exists
  // Called directly so that the instance is given up while the object itself stays alive for the
  // fixture's reference.
  reminders.OnDestroy();
  EXPECT_EQ(DailyReminders::Install(other, notifications), nullptr);
  // Install accepts the default profile as a phone, unlike the desktop one.
  Platform::DeviceProfile::SetCurrent({});
  DailyReminders* installed = DailyReminders::Install(other, notifications);
  ASSERT_NE(installed, nullptr);
  EXPECT_EQ(installed->GetGameObject().Name(), "DailyReminders");
  EXPECT_EQ(DailyReminders::Install(other, notifications), installed);
}

}  // namespace
