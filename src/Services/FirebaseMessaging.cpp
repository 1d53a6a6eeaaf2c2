// Push messages and the notification permission of FirebaseService.

#include <algorithm>
#include <exception>

#include "Services/FirebaseService.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PlayerPrefs.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/RuntimePermissions.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/push/PushMessaging.h"

namespace Services {
namespace {

// Set to 1 before the dialog opens, so one attempt uses up the prompt whatever the player answers.
constexpr const char* PromptedKey = "push_permission_prompted";
constexpr const char* GamesPlayedKey = "__A_A_G_";
// Android has notification channels from API level 26 on; below that there is nothing to register.
constexpr int FirstLevelWithChannels = 26;
// Up to API level 32 Android shows notifications without a runtime permission, so 33 is the first
// level that gets the prompt.
constexpr int LastLevelWithoutPermission = 32;

// Shared by StartMessaging and RequestPushPermissionOnce. Its pointers start out null, so each one
// is tested before use.
FirebaseService::MessagingPlatform messaging;

void CreatePushChannel() {
  const Platform::DeviceProfile& device = Platform::DeviceProfile::Current();
  if (!device.IsAndroid || device.ApiLevel < FirstLevelWithChannels) return;
  try {
    // Thrown inside the try so that a missing manager and a failed registration end in the same
    // warning.
    if (!messaging.Notifications) throw std::runtime_error("no notification manager");
    messaging.Notifications->RegisterChannel({FirebaseService::ChannelId, FirebaseService::ChannelName,
                                              FirebaseService::ChannelDescription, FirebaseService::ChannelImportance});
  } catch (const std::exception& error) {
    Engine::Log::Warning(std::string("[FCM] Notification channel not created: ") + error.what());
  }
}

}  // namespace

void FirebaseService::SetMessagingPlatform(MessagingPlatform platform) { messaging = std::move(platform); }

void FirebaseService::StartMessaging() {
  if (!IsReady()) return;
  // Comes before the Push test, so the channel is registered even when there is no push service.
  CreatePushChannel();
  if (!messaging.Push) return;
  // Both handlers run on the messaging service's thread; the token and the event are the main thread's.
  messaging.Push->Start(
      [](const std::string& token) {
        Engine::Log::Info("[FCM] Registration token received");
        // The token is captured by copy because the posted task runs after this handler's
        // reference may have ended.
        Engine::MainThreadQueue::Post([token] { pushToken = token; });
      },
      [](const Platform::PushMessage& message) {
        if (message.NotificationOpened) Engine::MainThreadQueue::Post([] { LogEvent("push_opened"); });
      });
  messaging.Push->SubscribeToTopic(TopicAll, [](const std::string& error) {
    if (error.empty()) return;
    Engine::MainThreadQueue::Post([error] { Engine::Log::Warning("[FCM] Topic subscribe failed: " + error); });
  });
}

// Each refusal comes before the flag is written, so a call that is too early or on the wrong
// device leaves the prompt available for later.
bool FirebaseService::RequestPushPermissionOnce() {
  if (Engine::PlayerPrefs::GetInt(PromptedKey, 0) == 1) return false;
  // A remote "3" asks for three games first; a negative value becomes 0, which lets the first call
  // through.
  const int after = std::max(GetInt(KeyPushPermissionAfterGames, 1), 0);
  if (Engine::PlayerPrefs::GetInt(GamesPlayedKey, 0) < after) return false;
  const Platform::DeviceProfile& device = Platform::DeviceProfile::Current();
  if (!device.IsAndroid || device.ApiLevel <= LastLevelWithoutPermission) return false;
  if (!messaging.Permissions || messaging.Permissions->IsGranted(PostNotificationsPermission)) return false;

  // Saved before the request, so the prompt stays spent even if the app is killed while the dialog
  // is open.
  Engine::PlayerPrefs::SetInt(PromptedKey, 1);
  Engine::PlayerPrefs::Save();
  if (AppLeavesForPermission) AppLeavesForPermission();
  messaging.Permissions->Request(PostNotificationsPermission, [](bool granted) {
    LogEvent("push_permission", {Text("result", granted ? "granted" : "denied")});
  });
  return true;
}

}  // namespace Services
