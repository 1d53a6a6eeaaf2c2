#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Platform {

// How an asynchronous SDK call ended.
struct TaskOutcome {
  enum class Status : std::uint8_t { Completed, Faulted, Cancelled };
  Status State = Status::Completed;
  std::string Error;  // the innermost error message when faulted

  static TaskOutcome Done() { return {}; }
  static TaskOutcome Fault(std::string message) { return {Status::Faulted, std::move(message)}; }
  static TaskOutcome Cancel() { return {Status::Cancelled, {}}; }
  bool IsCompleted() const { return State == Status::Completed; }
};

// What the dependency check found, named as the phone SDK names it.
enum class DependencyStatus : std::uint8_t {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// Where a remote-configuration value came from; only `Remote` values were sent by a server.
enum class ValueSource : std::uint8_t { StaticValue, DefaultValue, RemoteValue };
const char* ValueSourceName(ValueSource source);

enum class LastFetchStatus : std::uint8_t { Success, Failure, Pending };
const char* LastFetchStatusName(LastFetchStatus status);

struct ConfigValue {
  std::string Text;
  ValueSource Source = ValueSource::StaticValue;
};

// One analytics parameter: a name and a text, 64-bit integer or 64-bit real.
struct EventParameter {
  std::string Name;
  std::variant<std::string, std::int64_t, double> Value;
};

// The four kinds of consent the analytics service keeps; true = granted.
struct ConsentSettings {
  bool AnalyticsStorage = false;
  bool AdStorage = false;
  bool AdUserData = false;
  bool AdPersonalization = false;
};

// The phone's analytics, remote-configuration and crash-report SDK, as the game uses it. Every
// `done` continuation is called exactly once, on the main thread (posted through
// Engine::MainThreadQueue), never inside the call that started the work. The other calls are made
// on the main thread and return at once; they may throw, and the caller guards them.
class ServiceSdk {
 public:
  using Done = std::function<void(TaskOutcome)>;

  virtual ~ServiceSdk() = default;

  virtual void CheckAndFixDependencies(std::function<void(TaskOutcome, DependencyStatus)> done) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetCrashCollectionEnabled(bool enabled) = 0;
  virtual void SetCrashKey(std::string_view key, std::string_view value) = 0;

  virtual void EnsureRemoteConfigInitialized(Done done) = 0;
  virtual void SetRemoteConfigSettings(int fetchTimeoutMs, int minimumFetchIntervalMs, Done done) = 0;
  virtual void FetchAndActivate(Done done) = 0;
  virtual LastFetchStatus FetchStatus() const = 0;
  // The activated value of `key` with its source.
  virtual ConfigValue GetValue(std::string_view key) = 0;

  virtual void LogEvent(std::string_view name, std::span<const EventParameter> parameters) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  virtual void SetConsent(const ConsentSettings& consent) = 0;
};

}  // namespace Platform
