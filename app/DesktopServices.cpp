/*
 * Loads the service options from the data folder, lets non-empty flags replace the file's
 * addresses, and keeps the resulting SDK installed in `FirebaseService` for this object's
 * lifetime.
 */
#include "DesktopServices.h"

#include <memory>

#include "Core/Bootstrapper.h"
#include "Services/FirebaseService.h"
#include "engine/core/Application.h"
#include "platform/services/DesktopServiceSdk.h"

DesktopServices::DesktopServices(const std::string& remoteConfig, const std::string& collector) {
  const auto folder = Engine::Application::PersistentDataPath();
  Platform::ServiceOptions options = Platform::ServiceOptions::Load(folder / "services.json", folder);
  // An empty flag means it was not given, so the file's value stands.
  if (!remoteConfig.empty()) options.RemoteConfig = remoteConfig;
  if (!collector.empty()) options.Collector = collector;
  options.CrashHandler = true;
  Services::FirebaseService::SetAppVersion(Core::Bootstrapper::AppVersion);
  Services::FirebaseService::InstallSdk(std::make_shared<Platform::DesktopServiceSdk>(std::move(options)));
}

DesktopServices::~DesktopServices() { Services::FirebaseService::InstallSdk(nullptr); }
