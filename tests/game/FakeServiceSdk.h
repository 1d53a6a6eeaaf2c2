#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "platform/services/ServiceSdk.h"

// A service SDK whose answers the test decides. Every continuation is posted to the main-thread
// queue, as the real one does, so nothing completes before the test drains it (or a runtime frame
// does). A step left `Hold`ing answers only when the test calls `Release`.
class FakeServiceSdk : public Platform::ServiceSdk {
 public:
  struct Event {
    std::string Name;
    std::vector<Platform::EventParameter> Parameters;
  };

  Platform::TaskOutcome DependencyOutcome;
  Platform::DependencyStatus Dependencies = Platform::DependencyStatus::Available;
  Platform::TaskOutcome InitOutcome, SettingsOutcome, FetchOutcome;
  bool HoldFetch = false;
  std::string ThrowOnLogEvent;  // a non-empty message makes LogEvent throw it
  // What the server would send; a fetch activates it.
  std::map<std::string, std::string, std::less<>> Served;
  // In-app defaults, which must never count as server values.
  std::map<std::string, std::string, std::less<>> Defaults;

  std::vector<Event> Events;
  std::vector<std::pair<std::string, std::string>> UserProperties, CrashKeys;
  bool AnalyticsEnabled = false, CrashEnabled = false;
  int FetchTimeoutMs = -1, MinimumIntervalMs = -1;

  void CheckAndFixDependencies(std::function<void(Platform::TaskOutcome, Platform::DependencyStatus)> done) override {
    Engine::MainThreadQueue::Post([this, done] { done(DependencyOutcome, Dependencies); });
  }
  void SetAnalyticsCollectionEnabled(bool enabled) override { AnalyticsEnabled = enabled; }
  void SetCrashCollectionEnabled(bool enabled) override { CrashEnabled = enabled; }
  void SetCrashKey(std::string_view key, std::string_view value) override { CrashKeys.emplace_back(key, value); }

  void EnsureRemoteConfigInitialized(Done done) override {
    Engine::MainThreadQueue::Post([this, done] { done(InitOutcome); });
  }
  void SetRemoteConfigSettings(int fetchTimeoutMs, int minimumFetchIntervalMs, Done done) override {
    FetchTimeoutMs = fetchTimeoutMs;
    MinimumIntervalMs = minimumFetchIntervalMs;
    Engine::MainThreadQueue::Post([this, done] { done(SettingsOutcome); });
  }
  void FetchAndActivate(Done done) override {
    pendingFetch = std::move(done);
    if (!HoldFetch) Release();
  }
  void Release() {
    if (!pendingFetch) return;
    Engine::MainThreadQueue::Post([this, done = std::move(pendingFetch)] {
      if (FetchOutcome.IsCompleted()) activated = Served;
      status = FetchOutcome.IsCompleted() ? Platform::LastFetchStatus::Success : Platform::LastFetchStatus::Failure;
      done(FetchOutcome);
    });
    pendingFetch = nullptr;
  }
  Platform::LastFetchStatus FetchStatus() const override { return status; }
  Platform::ConfigValue GetValue(std::string_view key) override {
    if (const auto value = activated.find(key); value != activated.end()) {
      return {value->second, Platform::ValueSource::RemoteValue};
    }
    if (const auto value = Defaults.find(key); value != Defaults.end()) {
      return {value->second, Platform::ValueSource::DefaultValue};
    }
    return {};
  }

  void LogEvent(std::string_view name, std::span<const Platform::EventParameter> parameters) override {
    if (!ThrowOnLogEvent.empty()) throw std::runtime_error(ThrowOnLogEvent);
    Events.push_back({std::string(name), {parameters.begin(), parameters.end()}});
  }
  void SetUserProperty(std::string_view name, std::string_view value) override { UserProperties.emplace_back(name, value); }
  void SetConsent(const Platform::ConsentSettings& consent) override { Consent = consent; }
  std::optional<Platform::ConsentSettings> Consent;

 private:
  Done pendingFetch;
  std::map<std::string, std::string, std::less<>> activated;
  Platform::LastFetchStatus status = Platform::LastFetchStatus::Pending;
};
