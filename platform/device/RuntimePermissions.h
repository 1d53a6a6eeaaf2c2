#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/SettingsStore.h"
#include "platform/device/DeviceProfile.h"

namespace Platform {

// The phone's runtime permissions. A permission the device's API level does not know yet counts
// as granted, as it does on the phone; the others are asked for once through `Presenter` (the
// system dialog), and the answer is kept in "permissions.json" in the data folder, so a later
// request answers at once with it and shows nothing. Main thread only.
class RuntimePermissions {
 public:
  using Answer = std::function<void(bool granted)>;
  using Presenter = std::function<void(const std::string& permission, Answer answer)>;

  static constexpr const char* PostNotifications = "android.permission.POST_NOTIFICATIONS";

  RuntimePermissions(const std::filesystem::path& file, DeviceProfile profile);

  bool IsGranted(const std::string& permission) const;
  // Whether asking now would show the system dialog.
  bool WouldAsk(const std::string& permission) const;
  // `done` gets the answer: at once when it is known, else once the user has answered the dialog.
  // Without a dialog to show (no window) the request is denied and not remembered.
  void Request(const std::string& permission, Answer done);

  Presenter presenter;

 private:
  bool Exists(const std::string& permission) const;

  std::shared_ptr<Engine::SettingsStore> answers;
  DeviceProfile profile;
};

}  // namespace Platform
