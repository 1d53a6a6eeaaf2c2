#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/EventQueue.h"
#include "platform/services/RemoteValues.h"
#include "platform/services/SerialWorker.h"
#include "platform/services/ServiceSdk.h"

namespace Platform {

// What the desktop services do, from the "services" object of the services file and from flags.
struct ServiceOptions {
  std::filesystem::path DataFolder;
  // Where remote values come from: an http:// or https:// address, or a local JSON file (offline
  // use). Empty: no remote configuration, so every fetch fails and earlier values stay.
  std::string RemoteConfig;
  // Where queued events are POSTed. Empty: they stay queued on disk.
  std::string Collector;
  // What the dependency check reports: "available", a DependencyStatus name, or "fault".
  std::string Dependencies = "available";
  // Added before every answer of the SDK, to try a slow service (at most 60 s).
  std::chrono::milliseconds Latency{0};
  // Install the fatal-signal handler that writes crash reports (the game does, tests do not).
  bool CrashHandler = false;

  // The "services" object of the JSON file `file` laid over the defaults; a missing file gives
  // the defaults, an unreadable one the defaults and a warning. Unknown members are ignored.
  static ServiceOptions Load(const std::filesystem::path& file, const std::filesystem::path& dataFolder);
};

// The desktop stand-in for the phone's analytics, remote-configuration and crash-report SDK. Work
// runs on its own worker thread (dependency check, fetches, the activated-values file) and on the
// event queue's threads; continuations are posted to the main thread. Remote values are fetched
// with libcurl or read from a file, activated on the main thread and kept in
// "remote_config.json" in the data folder, so a later launch that cannot fetch still reads them.
// Events and user properties go to the durable event queue. Crash keys are kept for the crash
// reporter.
class DesktopServiceSdk : public ServiceSdk {
 public:
  explicit DesktopServiceSdk(ServiceOptions options);
  ~DesktopServiceSdk() override;

  void CheckAndFixDependencies(std::function<void(TaskOutcome, DependencyStatus)> done) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void SetCrashCollectionEnabled(bool enabled) override;
  void SetCrashKey(std::string_view key, std::string_view value) override;

  void EnsureRemoteConfigInitialized(Done done) override;
  void SetRemoteConfigSettings(int fetchTimeoutMs, int minimumFetchIntervalMs, Done done) override;
  void FetchAndActivate(Done done) override;
  LastFetchStatus FetchStatus() const override;
  ConfigValue GetValue(std::string_view key) override;

  void LogEvent(std::string_view name, std::span<const EventParameter> parameters) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void SetConsent(const ConsentSettings& consent) override;

  // Blocks until every event logged so far is on disk (tests).
  void WaitUntilWritten() { events.WaitUntilWritten(); }

  static std::filesystem::path ActivatedFile(const std::filesystem::path& folder) { return folder / "remote_config.json"; }
  static std::filesystem::path EventFolder(const std::filesystem::path& folder) { return folder / "events"; }

 private:
  // What the main thread reads; shared with posted continuations, which may outlive the SDK.
  struct MainState {
    RemoteValueMap activated;
    LastFetchStatus status = LastFetchStatus::Pending;
    std::chrono::milliseconds fetchTimeout{60000};
    bool analytics = false;
  };

  // Posts `answer` to the main thread after the configured latency; worker thread.
  template <typename Answer>
  void Reply(Answer answer);
  // The configuration text from the server or the file, or none with `error`; worker thread.
  std::optional<std::string> ReadRemoteConfig(std::chrono::milliseconds timeout, std::string& error);

  const ServiceOptions options;
  const std::shared_ptr<MainState> main = std::make_shared<MainState>();
  EventQueue events;
  SerialWorker worker;  // last: stops first, while everything its jobs use still exists
};

}  // namespace Platform
