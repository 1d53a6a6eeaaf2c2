/*
 * Decides whether a permission is granted from the device profile and the stored answers, and asks
 * the user only when neither settles it. `Request` answers at once where it can, else passes the
 * presenter a callback that stores the choice before reporting it.
 */
#include "platform/device/RuntimePermissions.h"

#include "engine/core/Log.h"

namespace Platform {
namespace {

constexpr int Denied = 0;
constexpr int Granted = 1;
// The default for a missing entry, which keeps "never asked" apart from a stored denial.
constexpr int Unanswered = -1;

// The first API level that asks for a permission at run time; below it the permission is granted.
int FirstLevelAsking(const std::string& permission) { return permission == RuntimePermissions::PostNotifications ? 33 : 23; }

}  // namespace

RuntimePermissions::RuntimePermissions(const std::filesystem::path& file, DeviceProfile deviceProfile)
    : answers(std::make_shared<Engine::SettingsStore>(file)), profile(deviceProfile) {}

// At level 32 `PostNotifications` does not exist yet, so it counts as granted; at 33 it has to be
// asked for.
bool RuntimePermissions::Exists(const std::string& permission) const {
  return profile.IsAndroid && profile.ApiLevel >= FirstLevelAsking(permission);
}

bool RuntimePermissions::IsGranted(const std::string& permission) const {
  return !Exists(permission) || answers->GetInt(permission, Unanswered) == Granted;
}

bool RuntimePermissions::WouldAsk(const std::string& permission) const {
  return Exists(permission) && answers->GetInt(permission, Unanswered) == Unanswered;
}

void RuntimePermissions::Request(const std::string& permission, Answer done) {
  if (!WouldAsk(permission)) {
    if (done) done(IsGranted(permission));
    return;
  }
  if (!presenter) {
    Engine::Log::Warning("[Permissions] No window to ask for " + permission + "; denied for now");
    if (done) done(false);
    return;
  }
  // The callback shares ownership of the store, so the answer can be saved even if this object is
  // gone by then.
  presenter(permission, [store = answers, permission, done = std::move(done)](bool granted) {
    store->SetInt(permission, granted ? Granted : Denied);
    store->Save();
    if (done) done(granted);
  });
}

}  // namespace Platform
