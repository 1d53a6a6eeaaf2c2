#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/notifications/LocalNotifications.h"
#include "platform/storage/JsonFile.h"

namespace Platform {

// The desktop's local-notification service. The plan lives in "notifications.json" in the data
// folder, written by the service's own thread after every change (the last change wins, nothing
// blocks the caller). While the game runs, that thread posts each notification when its time comes
// through `Post` (the desktop's notification service by default) and takes it off the plan.
// Notifications whose time passed while the game was not running are dropped at start, as a
// phone would have shown them then. `FailWith` makes every call throw, to try the callers' guards.
class DesktopNotifications : public LocalNotifications {
 public:
  // Shows one notification; false with `error` when it could not be shown. Runs on the service's thread.
  using Poster = std::function<bool(const LocalNotification&, std::string& error)>;

  DesktopNotifications(std::filesystem::path planFile, Poster post, std::optional<OpenedNotification> openedFrom = {});
  ~DesktopNotifications() override;

  void Initialize() override;
  void RegisterChannel(const NotificationChannel& channel) override;
  std::optional<OpenedNotification> OpenedFrom() const override { return openedFrom; }
  void CancelAllScheduled() override;
  void Schedule(const LocalNotification& notification) override;
  std::vector<LocalNotification> Planned() const override;

  std::vector<NotificationChannel> Channels() const;
  // Waits until the plan on disk matches the one in memory (tests, the end of the process).
  void Flush();
  void FailWith(std::string message) { failure = std::move(message); }

  // Reads a plan file without starting a service (the command line's listing); a corrupt file is
  // moved aside like at start.
  static std::vector<LocalNotification> ReadPlan(const std::filesystem::path& planFile);

 private:
  void ThrowIfFailing() const;
  void Run();
  void PostDue(std::unique_lock<std::mutex>& lock);
  void SaveLocked(std::unique_lock<std::mutex>& lock);

  JsonFile file;
  Poster post;
  std::optional<OpenedNotification> openedFrom;
  std::string failure;

  mutable std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable saved;
  std::vector<NotificationChannel> channels;
  std::vector<LocalNotification> planned;  // earliest first
  long changes = 0;                        // counts every change to the plan
  long savedChanges = 0;
  bool stopping = false;
  std::thread worker;
};

}  // namespace Platform
