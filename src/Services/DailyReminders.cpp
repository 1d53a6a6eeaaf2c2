/*
 * Plans a morning and an evening notification for the coming days and replaces the whole plan
 * whenever the app starts, pauses or quits. Install creates the single component, Start registers
 * the channel and makes the first plan, and the later events go through Reschedule to Plan. Plan
 * reads the slot settings and the stored best score, shuffles both message lists and hands dated
 * reminders to the notification service. Standard exceptions from setup and planning end as log
 * warnings, so they do not reach the game.
 */
#include "Services/DailyReminders.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "Services/FirebaseService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "platform/device/DeviceProfile.h"
#include "platform/notifications/LocalNotifications.h"

namespace Services {
namespace {

using SystemClock = std::chrono::system_clock;

constexpr std::string_view BestPlaceholder = "{best}";
constexpr const char* SmallIcon = "ic_stat_glimbio";
constexpr Engine::Color Accent{63.0f / 255.0f, 227.0f / 255.0f, 107.0f / 255.0f, 1.0f};
// An inclusive bound: a slot at 19 falls between 19:00 and 19:40.
constexpr int MaxMinutesPastTheHour = 40;

struct Slots {
  bool on;
  int morningHour;
  int eveningHour;
};

// Reminders are on just for the value 1. The hours are clamped, so a morning of 3 becomes 5 and an
// evening of 23 becomes 22. The indexing relies on at least three values coming back, as many as
// the defaults have.
Slots ReadSlots() {
  const std::vector<int> values = FirebaseService::GetInts(DailyReminders::KeyDailyReminders, {1, 9, 19});
  return {values[0] == 1, std::clamp(values[1], 5, 12), std::clamp(values[2], 15, 22)};
}

// Each pass cuts off the text up to the end of the match, so inserted text is not searched again.
// `what` must not be empty, or the loop would never advance.
std::string ReplaceAll(std::string_view text, std::string_view what, const std::string& with) {
  std::string result;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what)) {
    result.append(text.substr(0, at)).append(with);
    text.remove_prefix(at + what.size());
  }
  return result.append(text);
}

// `day`'s date (0 = today) at `hour`:`minute` local time, through the calendar, so a day with a
// daylight-saving change keeps the wall-clock hour.
std::optional<SystemClock::time_point> LocalTimeOn(const std::tm& today, int day, int hour, int minute) {
  std::tm moment = today;
  // The day may run past the month's end; mktime normalises it, so 30 April plus 3 days becomes 3
  // May.
  moment.tm_mday += day;
  moment.tm_hour = hour;
  moment.tm_min = minute;
  moment.tm_sec = 0;
  // A negative value makes mktime work out whether daylight saving applies on that date instead of
  // reusing today's flag.
  moment.tm_isdst = -1;
  const std::time_t time = std::mktime(&moment);
  if (time == static_cast<std::time_t>(-1)) return std::nullopt;
  return SystemClock::from_time_t(time);
}

}  // namespace

// A text may contain {best} in its title or body; Shuffled fills it in, or leaves the whole
// message out when there is no best score above zero.
const std::array<DailyReminders::Message, 12> DailyReminders::MorningMessages{{
    {"Good morning! Your snake is hungry 🐍", "Start your day with a quick match. Eat, grow and become the biggest snake!"},
    {"Rise and wiggle! ☀️", "The arena is waking up. Grab the first food before everyone else!"},
    {"Breakfast is served 🍩", "Fresh food is waiting in the arena. Go and eat it all!"},
    {"Morning challenge 🏁", "Can you reach the top of the leaderboard before lunch?"},
    {"Coffee break? ☕", "One quick round of Glimb.IO is the perfect warm-up for your day."},
    {"Your best score is {best} 🎯", "A fresh morning, a fresh chance to beat it. Ready?"},
    {"The early snake gets the food 🐍", "Fewer big snakes in the morning. Time to grow fast!"},
    {"Wake up, champion! 👑", "Yesterday's leaders are sleeping. Take their place!"},
    {"New day, new skins 🎨", "Pick your favourite snake and start the day in style."},
    {"5 minutes of fun? ⏱️", "A quick match before your day starts. Eat, dodge, win!"},
    {"Good morning, glimber! 🌞", "Your snake missed you. Come back and make it grow!"},
    {"Morning rush is on 🚀", "Boost, cut and trap. Show the arena who is boss today!"},
}};

const std::array<DailyReminders::Message, 12> DailyReminders::EveningMessages{{
    {"Evening battle time! 🏆", "The arena is full of snakes. Jump in and climb the leaderboard tonight!"},
    {"Relax with a quick match 🌙", "End your day the fun way: eat, grow and outsmart the others."},
    {"Can you beat {best} tonight? 🔥", "Your best score is waiting to be broken. One more try!"},
    {"The big snakes are out 🐍", "Evening is when the giants play. Can you take them down?"},
    {"Revenge time! ⚔️", "The snake that ate you is still out there. Go get it!"},
    {"Prime time in the arena 🎮", "Lots of players online right now. Join the fun!"},
    {"One more round? 😉", "You know you want to. Your snake is ready to grow."},
    {"Night hunters wanted 🌌", "Cut off big snakes and eat their food. Tonight you rule!"},
    {"Top 1 is waiting for you 👑", "Climb the leaderboard tonight and keep the crown."},
    {"Dinner for your snake 🍕", "So much food in the arena tonight. Don't let others eat it!"},
    {"Unwind and wiggle 🐍", "A few minutes of Glimb.IO is the perfect way to relax."},
    {"The arena misses you! 💚", "Come back for a quick match and show your skills."},
}};

DailyReminders* DailyReminders::Install(Engine::Scene& scene, std::shared_ptr<Platform::LocalNotifications> notifications) {
  // Off Android nothing is created. A second call returns the existing component and leaves its
  // notification service as it was.
  if (!Platform::DeviceProfile::Current().IsAndroid || instance) return instance;
  Engine::GameObject* object = scene.CreateObject("DailyReminders");
  auto* reminders = object->AddComponent<DailyReminders>();
  // Set after the component is added, so the service is first used in Start and not in Awake.
  reminders->notifications = std::move(notifications);
  return reminders;
}

std::locale DailyReminders::UserLocale() {
  try {
    // The empty name asks for the environment's locale and throws when that is not supported; the
    // classic locale then writes numbers without grouping.
    return std::locale("");
  } catch (const std::exception&) {
    return std::locale::classic();
  }
}

void DailyReminders::Awake() {
  if (!instance) instance = this;
}

void DailyReminders::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void DailyReminders::Start() {
  // Setup goes first so that the channel is registered before Plan schedules anything on it.
  Setup();
  Reschedule();
}

void DailyReminders::OnApplicationPause(bool paused) {
  // Planning on the way to the background counts the quiet hours from the end of the visit;
  // resuming changes nothing.
  if (paused) Reschedule();
}

void DailyReminders::OnApplicationQuit() { Reschedule(); }

void DailyReminders::Setup() {
  try {
    // Thrown inside the try so that a missing service takes the same logged path as a failing one.
    if (!notifications) throw std::runtime_error("no local-notification service");
    notifications->Initialize();
    notifications->RegisterChannel({ChannelId, "Daily reminders", "A morning and an evening reminder to play", 3});
    const std::optional<Platform::OpenedNotification> opened = notifications->OpenedFrom();
    // Other channels' notifications are ignored. IntentData holds the slot name that Plan
    // attached, "morning" or "evening".
    if (opened && opened->ChannelId == ChannelId) {
      FirebaseService::LogEvent("reminder_opened", {FirebaseService::Text("slot", opened->IntentData)});
    }
  } catch (const std::exception& error) {
    Engine::Log::Warning(std::string("[Reminders] Setup failed: ") + error.what());
  }
}

void DailyReminders::Reschedule() {
  try {
    Plan();
  } catch (const std::exception& error) {
    Engine::Log::Warning(std::string("[Reminders] Scheduling failed: ") + error.what());
  }
}

void DailyReminders::Plan() {
  if (!notifications) throw std::runtime_error("no local-notification service");
  // Cancelling comes before the settings are read, so switching reminders off also removes those
  // already planned, and a new plan never adds to an old one.
  notifications->CancelAllScheduled();
  const Slots slots = ReadSlots();
  if (!slots.on) return;

  const SystemClock::time_point now = Now();
  // Counts in floating-point hours, which allows a fraction of an hour, and then converts to the
  // clock's own unit.
  const auto earliest = now + std::chrono::duration_cast<SystemClock::duration>(std::chrono::duration<double, std::ratio<3600>>(QuietHoursAfterVisit));
  // One generator serves both shuffles and the minutes, so adding or moving a draw changes
  // everything drawn after it.
  std::mt19937 random(static_cast<std::mt19937::result_type>(now.time_since_epoch().count()));
  const int best = Engine::PlayerPrefs::GetInt("best_score", 0);
  const std::vector<Reminder> mornings = Shuffled(MorningMessages, best, random, NumberFormat);
  const std::vector<Reminder> evenings = Shuffled(EveningMessages, best, random, NumberFormat);

  const std::time_t nowTime = SystemClock::to_time_t(now);
  std::tm today{};
  if (!localtime_r(&nowTime, &today)) throw std::runtime_error("the clock's time has no local date");
  std::uniform_int_distribution<int> minutes(0, MaxMinutesPastTheHour);
  std::size_t nextMorning = 0;
  std::size_t nextEvening = 0;
  const auto post = [&](const std::optional<SystemClock::time_point>& at, const std::vector<Reminder>& texts, std::size_t& next,
                        const char* slot) {
    if (!at) throw std::runtime_error("a reminder's local time does not exist");
    // A slot already past or within the quiet time is skipped without advancing `next`, so it uses
    // up no text. Each text appears at most once in a plan, and once a list runs out the remaining
    // days get no reminder for that slot.
    if (*at <= earliest || next >= texts.size()) return;
    const Reminder& text = texts[next++];
    notifications->Schedule({ChannelId, text.Title, text.Body, SmallIcon, Accent, slot, true, *at});
  };
  // Both ends count, so the plan covers today and DaysAhead further days. With slots at 9 and 19,
  // a visit at 14:00 drops today's morning, and tomorrow's morning takes the first text.
  for (int day = 0; day <= DaysAhead; ++day) {
    const auto morning = LocalTimeOn(today, day, slots.morningHour, minutes(random));
    const auto evening = LocalTimeOn(today, day, slots.eveningHour, minutes(random));
    post(morning, mornings, nextMorning, "morning");
    post(evening, evenings, nextEvening, "evening");
  }
}

std::vector<DailyReminders::Reminder> DailyReminders::Shuffled(std::span<const Message> source, int best, std::mt19937& random,
                                                               const std::locale& numberFormat) {
  std::ostringstream written;
  // The locale decides the digit grouping: 12500 is written as "12,500" in US English.
  written.imbue(numberFormat);
  written << best;
  const std::string bestText = written.str();

  std::vector<Reminder> list;
  list.reserve(source.size());
  for (const Message& message : source) {
    const bool mentionsBest = message.Title.find(BestPlaceholder) != std::string_view::npos ||
                              message.Body.find(BestPlaceholder) != std::string_view::npos;
    if (mentionsBest && best <= 0) continue;
    list.push_back({ReplaceAll(message.Title, BestPlaceholder, bestText), ReplaceAll(message.Body, BestPlaceholder, bestText)});
  }
  // A Fisher-Yates shuffle: position k swaps with a random one from 0 to k, itself included, which
  // makes every order equally likely. The size becomes an int before 1 is subtracted, so an empty
  // list starts at -1 and skips the loop.
  for (int k = static_cast<int>(list.size()) - 1; k >= 1; --k) {
    const int j = std::uniform_int_distribution<int>(0, k)(random);
    std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(j)]);
  }
  return list;
}

}  // namespace Services
