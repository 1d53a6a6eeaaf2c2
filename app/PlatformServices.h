#pragma once

#include <memory>
#include <string>

namespace CLI {
class App;
}
namespace Engine {
class Scene;
}
namespace Platform {
class DesktopGameServices;
class DesktopNotifications;
class DesktopPushMessaging;
class RuntimePermissions;
}  // namespace Platform

// The desktop stand-ins for the phone's notification, push, permission and game services, set up
// for one run of the game from its command-line flags.
struct PlatformOptions {
  std::string Platform = "android";
  std::string GameServices = "ok";
  std::string OpenFrom;     // "reminder:morning", "reminder:evening" or "push"
  std::string PushMessage;  // a JSON file with one push message
  std::string PushServer;   // the development services server's push address
  bool ListReminders = false;

  void AddFlags(CLI::App& app);
  // Sets the device profile; false with a message when a flag's value is not understood.
  bool Apply() const;
};

// Prints the planned reminders, in local time, from the data folder's plan; the exit status.
int PrintPlannedReminders();

// The stand-ins of one run of the game. Made before the loading scene, so the services exist while
// it runs (its sequence starts push messaging and the game-services sign-in); `AddToScene` then
// puts their own views and the reminders into the game scene. Lives as long as the runtime;
// `OnQuit` replans the reminders and waits until every stand-in has written its files.
class PlatformServices {
 public:
  explicit PlatformServices(const PlatformOptions& options);
  ~PlatformServices();
  PlatformServices(const PlatformServices&) = delete;
  PlatformServices& operator=(const PlatformServices&) = delete;

  // The permission dialog, the game service's screens and the daily reminders.
  void AddToScene(Engine::Scene& scene);
  void OnQuit();

 private:
  std::shared_ptr<Platform::DesktopNotifications> notifications;
  std::shared_ptr<Platform::DesktopGameServices> gameServices;
  std::shared_ptr<Platform::RuntimePermissions> permissions;
  std::shared_ptr<Platform::DesktopPushMessaging> push;
};
