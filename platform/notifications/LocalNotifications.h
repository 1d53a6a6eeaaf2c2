#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace Platform {

// A channel notifications are posted on; the user can silence each channel on its own.
struct NotificationChannel {
  std::string Id;
  std::string Name;
  std::string Description;
  int Importance = 3;  // default importance
};

// A notification planned for later, in the tray once its time has come.
struct LocalNotification {
  std::string ChannelId;
  std::string Title;
  std::string Body;
  std::string SmallIcon;
  Engine::Color Accent;
  std::string IntentData;  // handed back to the app when the user taps the notification
  bool AutoCancel = true;  // leaves the tray when tapped
  std::chrono::system_clock::time_point FireTime;
};

// The notification the user tapped to start the app.
struct OpenedNotification {
  std::string ChannelId;
  std::string IntentData;
};

// The platform's local-notification service. Like the phone's, its calls throw std::exception
// when the service fails; callers guard them. Called on the main thread.
class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;

  virtual void Initialize() = 0;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // The notification that started this launch, if any.
  virtual std::optional<OpenedNotification> OpenedFrom() const = 0;
  // Cancels every planned notification that has not been shown yet.
  virtual void CancelAllScheduled() = 0;
  virtual void Schedule(const LocalNotification& notification) = 0;
  // What is planned now, earliest first.
  virtual std::vector<LocalNotification> Planned() const = 0;
};

}  // namespace Platform
