/*
 * Splits each service call between two threads: slow file and network work goes to the worker as a
 * job, and its result comes back through Reply to the main thread. The values the game reads sit
 * in one shared state object that is read and changed on the main thread, so it has no lock.
 * Posted answers hold that object by shared pointer, not through the SDK, and so stay valid after
 * the SDK is destroyed. Events and user properties skip the worker and go directly to the event
 * queue, but only while analytics is enabled.
 */
#include "platform/services/DesktopServiceSdk.h"

#include <algorithm>
#include <array>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/DurableFile.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/http/HttpClient.h"
#include "platform/services/CrashReporter.h"

namespace Platform {
namespace {

// Applied in Reply as well as the clamp in Load, because Latency is a plain field that can be set
// without going through Load.
constexpr std::chrono::milliseconds LongestLatency{60000};

// The statuses a configured name is compared with; a status left out of this list could not be
// chosen by name.
constexpr std::array DependencyNames = {
    DependencyStatus::Available,          DependencyStatus::UnavailableDisabled,
    DependencyStatus::UnavailableInvalid, DependencyStatus::UnavailableMissing,
    DependencyStatus::UnavailablePermission, DependencyStatus::UnavailableUpdaterequired,
    DependencyStatus::UnavailableUpdating, DependencyStatus::UnavailableOther,
};

// The match is case-sensitive and looks only at the prefix; any other text is treated as a file
// path.
bool IsWebAddress(std::string_view source) { return source.starts_with("http://") || source.starts_with("https://"); }

}  // namespace

ServiceOptions ServiceOptions::Load(const std::filesystem::path& file, const std::filesystem::path& dataFolder) {
  ServiceOptions options;
  options.DataFolder = dataFolder;
  std::string error;
  // No text with an empty error means the file is missing, which is normal and gives no warning.
  // The limit is 1 MiB.
  const std::optional<std::string> text = Engine::DurableFile::Read(file, 1 << 20, error);
  if (!text) {
    if (!error.empty()) Engine::Log::Warning("[Firebase] Services file unreadable: " + error);
    return options;
  }
  // With exceptions turned off, malformed text gives a discarded value, which is not an object
  // either, so the next check covers both cases.
  const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
  if (!document.is_object()) {
    Engine::Log::Warning("[Firebase] Services file " + file.string() + " is not a JSON object; using no services");
    return options;
  }
  const nlohmann::json services = document.value("services", nlohmann::json::object());
  if (!services.is_object()) return options;
  // A member that is missing or not a string leaves the default in place.
  const auto text_of = [&](const char* member, std::string& target) {
    if (services.contains(member) && services[member].is_string()) target = services[member].get<std::string>();
  };
  text_of("remote_config", options.RemoteConfig);
  text_of("collector", options.Collector);
  text_of("dependencies", options.Dependencies);
  if (services.contains("latency_seconds") && services["latency_seconds"].is_number()) {
    // Clamped before the conversion, so a huge number cannot overflow the cast: 2.5 gives 2500 ms,
    // 90 gives 60000 ms and -1 gives 0.
    const double seconds = std::clamp(services["latency_seconds"].get<double>(), 0.0, 60.0);
    options.Latency = std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
  }
  return options;
}

// The queue's settings come from the member `options`, not from `o`, which has already been moved
// from; this relies on `options` being declared before `events`.
DesktopServiceSdk::DesktopServiceSdk(ServiceOptions o)
    : options(std::move(o)),
      events(EventQueue::Options{.Folder = EventFolder(options.DataFolder), .CollectorUrl = options.Collector}) {}

DesktopServiceSdk::~DesktopServiceSdk() = default;

// The sleep holds up the job that calls it, never the main thread.
template <typename Answer>
void DesktopServiceSdk::Reply(Answer answer) {
  std::this_thread::sleep_for(std::min(options.Latency, LongestLatency));
  Engine::MainThreadQueue::Post(std::move(answer));
}

// Two settings end in UnavailableOther but differ in outcome: "fault" reports a failed task, while
// an unrecognised name reports a finished task with that status.
void DesktopServiceSdk::CheckAndFixDependencies(std::function<void(TaskOutcome, DependencyStatus)> done) {
  worker.Run([this, done = std::move(done)] {
    CrashReporter::ReportPrevious(options.DataFolder);
    if (options.Dependencies == "fault") {
      Reply([done] { done(TaskOutcome::Fault("the service SDK could not start"), DependencyStatus::UnavailableOther); });
      return;
    }
    DependencyStatus status = DependencyStatus::UnavailableOther;
    for (DependencyStatus candidate : DependencyNames) {
      if (options.Dependencies == DependencyStatusName(candidate) ||
          (options.Dependencies == "available" && candidate == DependencyStatus::Available)) {
        status = candidate;
      }
    }
    Reply([done, status] { done(TaskOutcome::Done(), status); });
  });
}

// Starts out false, so events and user properties logged before this is enabled are discarded, not
// held back for later.
void DesktopServiceSdk::SetAnalyticsCollectionEnabled(bool enabled) { main->analytics = enabled; }

void DesktopServiceSdk::SetCrashCollectionEnabled(bool enabled) {
  if (enabled && options.CrashHandler) CrashReporter::Install(options.DataFolder);
}

void DesktopServiceSdk::SetCrashKey(std::string_view key, std::string_view value) { CrashReporter::SetKey(key, value); }

// Brings back the values saved by an earlier successful fetch. Until the posted part has run,
// GetValue finds no key; the fetch status is not touched.
void DesktopServiceSdk::EnsureRemoteConfigInitialized(Done done) {
  worker.Run([this, done = std::move(done)] {
    RemoteValueMap activated = RemoteValues::Load(ActivatedFile(options.DataFolder));
    Reply([main = main, done, activated = std::move(activated)]() mutable {
      main->activated = std::move(activated);
      done(TaskOutcome::Done());
    });
  });
}

// A timeout of zero or less becomes 1 ms. It applies to fetches started afterwards, since
// FetchAndActivate copies it when called.
void DesktopServiceSdk::SetRemoteConfigSettings(int fetchTimeoutMs, int, Done done) {
  // Every launch fetches once, so the minimum fetch interval has nothing to hold back.
  main->fetchTimeout = std::chrono::milliseconds(std::max(fetchTimeoutMs, 1));
  Engine::MainThreadQueue::Post([done = std::move(done)] { done(TaskOutcome::Done()); });
}

// Every empty result comes with a non-empty `error`, which FetchAndActivate passes on as the fault
// text.
std::optional<std::string> DesktopServiceSdk::ReadRemoteConfig(std::chrono::milliseconds timeout, std::string& error) {
  if (options.RemoteConfig.empty()) {
    error = "no remote configuration source set";
    return std::nullopt;
  }
  if (IsWebAddress(options.RemoteConfig)) {
    HttpClient::Response answer = HttpClient::Get(options.RemoteConfig, timeout);
    if (!answer.Ok) {
      error = options.RemoteConfig + ": " + answer.Error;
      return std::nullopt;
    }
    return std::move(answer.Body);
  }
  std::optional<std::string> text = Engine::DurableFile::Read(options.RemoteConfig, HttpClient::MaxBodyBytes, error);
  // A missing file leaves `error` empty, but here it is a failure, so it gets its own message.
  if (!text && error.empty()) error = options.RemoteConfig + ": no such file";
  return text;
}

void DesktopServiceSdk::FetchAndActivate(Done done) {
  // The timeout is copied on the calling thread, so the job never reads the main thread's state.
  worker.Run([this, done = std::move(done), timeout = main->fetchTimeout] {
    std::string error;
    std::optional<RemoteValueMap> values;
    if (const std::optional<std::string> text = ReadRemoteConfig(timeout, error)) {
      values = RemoteValues::Parse(*text, error);
      if (!values) error = "malformed remote configuration (" + error + ")";
    }
    // Reached with no values either when reading failed or when parsing did; `error` already says
    // which.
    if (!values) {
      // Only the status changes, so the values activated earlier remain readable after a failed
      // fetch.
      Reply([main = main, done, error] {
        main->status = LastFetchStatus::Failure;
        done(TaskOutcome::Fault(error));
      });
      return;
    }
    // Kept before it is activated, so a value the game has used is always there next launch.
    RemoteValues::Save(ActivatedFile(options.DataFolder), *values);
    // Values and status are set before `done` runs, so the callback already sees the new ones.
    Reply([main = main, done, values = std::move(*values)]() mutable {
      main->activated = std::move(values);
      main->status = LastFetchStatus::Success;
      done(TaskOutcome::Done());
    });
  });
}

LastFetchStatus DesktopServiceSdk::FetchStatus() const { return main->status; }

// An unknown key gives a default-constructed ConfigValue, not an error.
ConfigValue DesktopServiceSdk::GetValue(std::string_view key) {
  const auto found = main->activated.find(key);
  if (found == main->activated.end()) return {};
  return {found->second, ValueSource::RemoteValue};
}

void DesktopServiceSdk::LogEvent(std::string_view name, std::span<const EventParameter> parameters) {
  if (main->analytics) events.AddEvent(name, parameters);
}

void DesktopServiceSdk::SetUserProperty(std::string_view name, std::string_view value) {
  if (main->analytics) events.AddUserProperty(name, value);
}

// Not gated by the analytics switch: a consent change is recorded even while events are being
// discarded.
void DesktopServiceSdk::SetConsent(const ConsentSettings& consent) { events.AddConsent(consent); }

}  // namespace Platform
