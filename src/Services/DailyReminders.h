#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <locale>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {
class Scene;
}

namespace Platform {
class LocalNotifications;
}

namespace Services {

// Plans the local reminders that bring the player back: up to one in the morning and one in the
// evening for today and the next seven days, texts drawn from two fixed lists. Every plan starts by
// cancelling the previous one, and nothing comes within three hours of now, so a visit always
// clears the next few hours. It plans when the app starts, goes to the background and quits.
// One instance per process, on the object "DailyReminders"; nothing else calls it.
class DailyReminders : public Engine::Component {
 public:
  static constexpr const char* KeyDailyReminders = "daily_reminders";
  static constexpr const char* ChannelId = "daily_reminders";
  static constexpr int DaysAhead = 7;
  static constexpr double QuietHoursAfterVisit = 3.0;

  struct Message {
    std::string_view Title;
    std::string_view Body;
  };
  // A message pair with the best score filled in.
  struct Reminder {
    std::string Title;
    std::string Body;
  };
  static const std::array<Message, 12> MorningMessages;
  static const std::array<Message, 12> EveningMessages;

  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // Creates the "DailyReminders" object on a phone when none exists yet; null on other platforms.
  static DailyReminders* Install(Engine::Scene& scene, std::shared_ptr<Platform::LocalNotifications> notifications);
  static DailyReminders* Instance() { return instance; }

  // Set before the first frame; the defaults are the system clock and the user's number format.
  std::shared_ptr<Platform::LocalNotifications> notifications;
  Clock Now = [] { return std::chrono::system_clock::now(); };
  std::locale NumberFormat = UserLocale();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused);
  void OnApplicationQuit();

  void Reschedule();

  // The pairs of `source` with "{best}" filled in (dropped when `best` is 0 or less), shuffled.
  static std::vector<Reminder> Shuffled(std::span<const Message> source, int best, std::mt19937& random,
                                        const std::locale& numberFormat);
  static std::locale UserLocale();

 private:
  void Setup();
  void Plan();

  static inline DailyReminders* instance = nullptr;
};

}  // namespace Services
