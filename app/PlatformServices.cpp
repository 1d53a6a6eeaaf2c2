/*
 * Declares the device and service flags, applies the chosen device profile, and builds the
 * notification, permission, push and game services of a run. `Apply` has to come before the
 * constructor, which reads the current profile to decide whether there is a game service at all.
 * The constructor hands the services to the static `FirebaseService` and `PlayGamesService`,
 * `AddToScene` connects them to a built scene, and the destructor clears the static hooks again.
 * Their saved state lives in separate JSON files in the data folder, so that folder must be chosen
 * first.
 */
#include "PlatformServices.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <ctime>

#include "Services/DailyReminders.h"
#include "Services/FirebaseService.h"
#include "Services/GPGSIds.h"
#include "Services/PlayGamesService.h"
#include "engine/core/Application.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/PermissionDialog.h"
#include "platform/device/RuntimePermissions.h"
#include "platform/gameservices/DesktopGameServices.h"
#include "platform/gameservices/GameServicesScreens.h"
#include "platform/notifications/DesktopNotifications.h"
#include "platform/notifications/LibnotifyPoster.h"
#include "platform/push/DesktopPushMessaging.h"

namespace {

std::filesystem::path DataFile(const char* name) { return Engine::Application::PersistentDataPath() / name; }

// The game as it is set up with the game service: names and descriptions of its achievements and
// leaderboards, which the service's screens show.
Platform::GameServicesCatalog Catalog() {
  return {{
              {GPGSIds::achievement_first_bite, "First Bite", "Reach a score of 100 in one life"},
              {GPGSIds::achievement_snake_rookie, "Snake Rookie", "Reach a score of 1,000 in one life"},
              {GPGSIds::achievement_growing_snake, "Growing Snake", "Reach a score of 2,000 in one life"},
              {GPGSIds::achievement_snake_hunter, "Snake Hunter", "Reach a score of 3,000 in one life"},
              {GPGSIds::achievement_snake_legend, "Snake Legend", "Reach a score of 5,000 in one life"},
              {GPGSIds::achievement_first_blood, "First Blood", "Make your first kill"},
              {GPGSIds::achievement_snake_slayer, "Snake Slayer", "Make 5 kills"},
              {GPGSIds::achievement_killing_machine, "Killing Machine", "Make 10 kills"},
              {GPGSIds::achievement_deadly_hunter, "Deadly Hunter", "Make 25 kills"},
              {GPGSIds::achievement_ultimate_predator, "Ultimate Predator", "Make 50 kills"},
          },
          {{GPGSIds::leaderboard_top_scorers, "Top Scorers"}, {GPGSIds::leaderboard_top_killers, "Top Killers"}}};
}

std::optional<Platform::OpenedNotification> OpenedReminder(const std::string& openFrom) {
  constexpr std::string_view Reminder = "reminder:";
  // `rfind` from position 0 is a prefix test. "reminder:morning" gives an opened notification with
  // "morning" as its data; "push" and an empty value give none.
  if (openFrom.rfind(Reminder, 0) != 0) return std::nullopt;
  return Platform::OpenedNotification{Services::DailyReminders::ChannelId, openFrom.substr(Reminder.size())};
}

}  // namespace

void PlatformOptions::AddFlags(CLI::App& app) {
  const char* group = "Notifications and game services";
  app.add_option("--platform", Platform, "Run as this device: android (the newest level, default), android:LEVEL (e.g. android:33) or desktop")
      ->type_name("P")
      ->group(group);
  // The empty description keeps CLI11 from adding the whole list of modes to the help, where the
  // text already names them.
  app.add_option("--game-services", GameServices, "Game service behaviour: ok, unavailable, signed-out, fail-sign-in or cancel-sign-in")
      ->type_name("MODE")
      ->check(CLI::IsMember({"ok", "unavailable", "signed-out", "fail-sign-in", "cancel-sign-in"}).description(""))
      ->group(group);
  app.add_option("--open-from", OpenFrom, "Start as if a notification had been tapped: reminder:morning, reminder:evening or push")
      ->type_name("WHAT")
      ->check(CLI::IsMember({"reminder:morning", "reminder:evening", "push"}).description(""))
      ->group(group);
  app.add_option("--push-message", PushMessage, "Deliver the push message in this JSON file ({\"title\", \"body\", \"data\"})")
      ->type_name("FILE")
      ->check(CLI::ExistingFile.description(""))
      ->group(group);
  // This looks at the scheme alone; whether a server answers there is not known until the game
  // runs.
  app.add_option("--push-server", PushServer, "Receive push messages from this address of the development services server while running")
      ->type_name("URL")
      ->check(CLI::Validator(
          [](const std::string& url) -> std::string {
            return url.starts_with("http://") || url.starts_with("https://") ? "" : "--push-server wants an http:// or https:// address";
          },
          ""))
      ->group(group);
  app.add_flag("--reminders", ListReminders, "List the planned reminders in local time and exit")->group(group);
}

// The profile is stored globally, so this must run before `PlatformServices` is made. On a refusal
// nothing has been changed and `main` exits with status 2.
bool PlatformOptions::Apply() const {
  const auto profile = Platform::DeviceProfile::Parse(Platform);
  if (!profile) {
    std::fprintf(stderr, "glimbio: --platform wants android, android:LEVEL (1..99) or desktop\n");
    return false;
  }
  Platform::DeviceProfile::SetCurrent(*profile);
  Services::PlayGamesService::RunsOnPhone = profile->IsAndroid;
  return true;
}

int PrintPlannedReminders() {
  // Works from the saved plan alone: no runtime, scene or notification service is needed to list
  // it.
  const auto plan = Platform::DesktopNotifications::ReadPlan(DataFile("notifications.json"));
  std::printf("%zu reminder(s) planned\n", plan.size());
  for (const Platform::LocalNotification& reminder : plan) {
    const std::time_t time = std::chrono::system_clock::to_time_t(reminder.FireTime);
    std::tm local{};
    char when[40] = "?";
    // The "?" stays when the time cannot be converted. A usual result such as "Mon 2025-03-03
    // 09:00 CET" takes 24 characters of the 40.
    if (localtime_r(&time, &local)) std::strftime(when, sizeof when, "%a %Y-%m-%d %H:%M %Z", &local);
    std::printf("%s  %-7s  %s | %s\n", when, reminder.IntentData.c_str(), reminder.Title.c_str(), reminder.Body.c_str());
  }
  return 0;
}

PlatformServices::PlatformServices(const PlatformOptions& options) {
  const Platform::DeviceProfile& device = Platform::DeviceProfile::Current();
  // The callback below holds its own share of the poster, which therefore lives as long as the
  // callback does, beyond this constructor.
  auto poster = std::make_shared<Platform::LibnotifyPoster>();
  notifications = std::make_shared<Platform::DesktopNotifications>(
      DataFile("notifications.json"),
      [poster](const Platform::LocalNotification& n, std::string& error) { return poster->Post(n, error); },
      OpenedReminder(options.OpenFrom));
  permissions = std::make_shared<Platform::RuntimePermissions>(DataFile("permissions.json"), device);
  // The initialisers are positional and must follow the order of the fields in `Options`. The
  // third is true just when the run starts as if a push message had been tapped.
  Platform::DesktopPushMessaging::Options pushOptions{DataFile("push.json"), options.PushMessage, options.OpenFrom == "push", false, {}};
  pushOptions.Server.Url = options.PushServer;
  push = std::make_shared<Platform::DesktopPushMessaging>(std::move(pushOptions));
  // The static service gets shares of all three objects, which the destructor takes back by
  // setting an empty platform.
  Services::FirebaseService::SetMessagingPlatform({push, permissions, notifications});

  // The game service exists only on a phone; on the desktop profile the game says so.
  if (!device.IsAndroid) return;
  // The mode is dereferenced without a test because the flag's check admits just the listed names
  // and the default is one of them. A mode added to that list must also be one that `Parse`
  // understands.
  gameServices = std::make_shared<Platform::DesktopGameServices>(DataFile("game_services.json"), Catalog(),
                                                                 *Platform::DesktopGameServicesConfig::Parse(options.GameServices));
  Services::PlayGamesService::SetSdk(gameServices);
}

void PlatformServices::AddToScene(Engine::Scene& scene) {
  Services::DailyReminders::Install(scene, notifications);
  Platform::PermissionDialog::Install(scene, *permissions);
  // Null on the desktop profile, where the constructor returned before making the game service.
  if (gameServices) Platform::GameServicesScreens::Install(scene, gameServices);
}

PlatformServices::~PlatformServices() {
  // Cleared on the desktop profile too, where no SDK was set here. The members are released after
  // this body, so the static services let go of their shares first.
  Services::PlayGamesService::SetSdk(nullptr);
  Services::FirebaseService::SetMessagingPlatform({});
}

void PlatformServices::OnQuit() {
  // The reminders go first, so that what they plan on quitting is there for the flush that
  // follows. There may be no instance: the game can be closed in the loading scene, before
  // `AddToScene` has run.
  if (Services::DailyReminders* reminders = Services::DailyReminders::Instance()) reminders->OnApplicationQuit();
  notifications->Flush();
  if (gameServices) gameServices->Flush();
}
