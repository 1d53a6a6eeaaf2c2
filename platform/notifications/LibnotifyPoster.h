#pragma once

#include <string>

#include "platform/notifications/LocalNotifications.h"

namespace Platform {

// Shows notifications through the desktop's freedesktop notification service (libnotify). Where
// no such service runs (CI, Xvfb) `Post` fails with the service's error and the caller logs it.
// Not thread-safe: one thread (the notification service's) posts.
class LibnotifyPoster {
 public:
  LibnotifyPoster() = default;
  LibnotifyPoster(const LibnotifyPoster&) = delete;
  LibnotifyPoster& operator=(const LibnotifyPoster&) = delete;
  ~LibnotifyPoster();

  bool Post(const LocalNotification& notification, std::string& error);

 private:
  bool initialised = false;
};

}  // namespace Platform
