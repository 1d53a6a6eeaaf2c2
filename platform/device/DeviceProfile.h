#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Which platform and API level the game runs as. A phone build answers from the operating system;
// on the desktop `--platform android:33` (or "android", "desktop") picks one, and the default is a
// phone at the newest level, so the phone-only paths (notification channels, the notification
// permission, reminders, game services) run on the desktop too.
struct DeviceProfile {
  static constexpr int NewestApiLevel = 34;

  bool IsAndroid = true;
  int ApiLevel = NewestApiLevel;  // 0 when not Android

  // "android" (the newest level), "android:N" with N in 1..99, or "desktop"; none for anything else.
  static std::optional<DeviceProfile> Parse(std::string_view text);
  std::string Describe() const;

  // The profile of this process (the default until `SetCurrent`). Set once at start-up, before any
  // platform worker runs.
  static const DeviceProfile& Current();
  static void SetCurrent(const DeviceProfile& profile);
};

}  // namespace Platform
