/*
 * Runs analytics, crash keys and remote values on one process-wide SDK pointer, a ready flag and a
 * connected store of server values. The order is InstallSdk, then InitializeAsync, which sets the
 * flag, then FetchRemoteConfigAsync, which connects the store and activates new values. The typed
 * getters go through TryGetRemote, parse the text and return the caller's default when it does not
 * fit. The event helpers build parameters for LogEvent, which drops them until the flag is set and
 * turns SDK exceptions into warnings. Asynchronous steps are tied to a generation number, so late
 * answers of a replaced SDK change nothing.
 */
#include "Services/FirebaseService.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <span>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/Utf8.h"

namespace Services {
namespace {

// Process-wide state; the flags only go from false to true (until a test resets them).
std::shared_ptr<Platform::ServiceSdk> sdk;
// Stays true after a failed start as well, so InitializeAsync tries once per process and later
// calls just report isReady.
bool started = false;
bool isReady = false;
std::string appVersion = "0.0.0";
// Continuations of an SDK that was replaced or reset carry an older generation and are ignored.
unsigned generation = 0;

// Written by whichever thread connects a store, read by the getters on the main thread.
std::mutex sourceMutex;
std::shared_ptr<RemoteValueSource> remoteSource;

// The lock covers only the pointer copy, so a slow read of the store does not hold up a thread
// that is replacing it.
std::shared_ptr<RemoteValueSource> CurrentSource() {
  std::lock_guard lock(sourceMutex);
  return remoteSource;
}

// The SDK's activated values, server-sent ones only.
class SdkRemoteSource : public RemoteValueSource {
 public:
  // Shares ownership of the SDK, so a connected source can still read from it after InstallSdk has
  // put in another.
  explicit SdkRemoteSource(std::shared_ptr<Platform::ServiceSdk> sdk) : sdk(std::move(sdk)) {}
  std::optional<std::string> ServerValue(std::string_view key) override {
    Platform::ConfigValue value = sdk->GetValue(key);
    if (value.Source != Platform::ValueSource::RemoteValue) return std::nullopt;
    return std::move(value.Text);
  }

 private:
  std::shared_ptr<Platform::ServiceSdk> sdk;
};

// Rethrowing is the way to get at the type behind an exception_ptr. The pointer must not be null,
// which holds when it comes from std::current_exception inside a catch block.
std::string Describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

// Runs one SDK call; a throw becomes the warning `prefix` + message. True when it did not throw.
template <typename Call>
bool Guarded(std::string_view prefix, Call&& call) {
  try {
    call();
    return true;
  } catch (...) {
    Engine::Log::Warning(std::string(prefix) + Describe(std::current_exception()));
    return false;
  }
}

std::string OutcomeMessage(const Platform::TaskOutcome& outcome) {
  return outcome.State == Platform::TaskOutcome::Status::Cancelled ? "cancelled" : outcome.Error;
}

// A continuation that runs only while the SDK it was started on is still the installed one.
template <typename Continuation>
auto Current(Continuation continuation) {
  // The generation is read when the continuation is wrapped, not when it runs. One wrapped in
  // generation 1 does nothing once InstallSdk has raised the number to 2, and the task it would
  // have completed then stays pending.
  return [continuation = std::move(continuation), startedIn = generation](auto&&... arguments) {
    if (startedIn == generation) continuation(std::forward<decltype(arguments)>(arguments)...);
  };
}

// The fixed "mode" texts, which need no cutting.
Parameter Mode(bool online) { return {"mode", std::string(online ? "online" : "offline")}; }

// Converting a double outside the 64-bit range is undefined behaviour in C++, so the ends are
// handled before the cast: 2.9 gives 2, -2.9 gives -2 and 1e300 gives the largest value.
std::int64_t TruncateToInt64(double value) {
  constexpr double limit = 9223372036854775808.0;  // 2^63
  // NaN has to go first: it fails both range comparisons below and would reach the cast.
  if (std::isnan(value)) return 0;
  // 2^63 itself is already one too large, hence >=, while -2^63 is a valid value, hence the strict
  // < on the next line.
  if (value >= limit) return std::numeric_limits<std::int64_t>::max();
  if (value < -limit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

constexpr std::string_view TrueForms[] = {"1", "true", "t", "yes", "y", "on"};
constexpr std::string_view FalseForms[] = {"0", "false", "f", "no", "n", "off", ""};

// Covers the space and the ASCII range from tab to carriage return, whatever the process locale
// is.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The result is a view into the caller's text, so it is valid only as long as that text.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// `forms` are lower case; the service compares its boolean forms ignoring case.
bool IsOneOf(std::string_view text, std::span<const std::string_view> forms) {
  // The lengths must match too, so "tr" is not "true". Nothing is trimmed here: " true" matches no
  // form.
  return std::ranges::any_of(forms, [text](std::string_view form) {
    return std::ranges::equal(text, form, [](char a, char b) { return ToLower(a) == b; });
  });
}

// The whole text as one number, or none. from_chars reads the invariant culture's digits, point
// and exponent but neither surrounding whitespace nor a leading '+', so those go first ("+-5"
// keeps its '+' and is refused).
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  text = Trim(text);
  // "+5" becomes "5". A lone "+" is left as it is and "++5" becomes "+5"; from_chars refuses both.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so "12abc" and, for integers, "3.5"
  // leave stop short of end and are refused. A number too large for the type comes back as an
  // error.
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

}  // namespace

// Raising the generation cuts off the pending continuations of the previous SDK. Only the pointer
// and the number change here: the flags and the connected remote source stay as they are.
void FirebaseService::InstallSdk(std::shared_ptr<Platform::ServiceSdk> installed) {
  ++generation;
  sdk = std::move(installed);
}

void FirebaseService::ResetForTests() {
  // Goes first so that a continuation still pending from an earlier test can no longer set the
  // flags cleared below.
  InstallSdk(nullptr);
  started = false;
  isReady = false;
  pushToken.clear();
  SetRemoteSource(nullptr);
}

// The text is read once, when the start succeeds; a call after that does not change the crash key
// already set.
void FirebaseService::SetAppVersion(std::string version) { appVersion = std::move(version); }

bool FirebaseService::IsReady() { return isReady; }

// Means that a store is connected, not that this launch's fetch has finished: the store is
// connected before the fetch begins.
bool FirebaseService::RemoteConfigReady() { return CurrentSource() != nullptr; }

const std::string& FirebaseService::PushToken() { return pushToken; }

// The pointer is borrowed from the shared one, so callers use it at once and do not keep it.
Platform::ServiceSdk* FirebaseService::Sdk() { return isReady ? sdk.get() : nullptr; }

ServiceTask<bool> FirebaseService::InitializeAsync() {
  if (started) return ServiceTask<bool>::Completed(isReady);
  started = true;
  ServiceTask<bool> task = ServiceTask<bool>::Pending();
  // The one ending for every way the start can go: the SDK's answer, no SDK at all, or a throwing
  // dependency check.
  auto finish = Current([task](Platform::TaskOutcome outcome, Platform::DependencyStatus status) {
    // Set before the calls below because SetCrashKey drops its key while isReady is false.
    isReady = outcome.IsCompleted() && status == Platform::DependencyStatus::Available;
    if (isReady) {
      // Guarded separately, so a failure here neither skips the crash-report setup nor takes back
      // readiness.
      Guarded("[Firebase] Analytics not enabled: ", [] { sdk->SetAnalyticsCollectionEnabled(true); });
      Guarded("[Firebase] Crash reports not enabled: ", [] { sdk->SetCrashCollectionEnabled(true); });
      SetCrashKey("build", appVersion);
    } else {
      const std::string reason =
          outcome.IsCompleted() ? Platform::DependencyStatusName(status) : OutcomeMessage(outcome);
      Engine::Log::Warning("[Firebase] Not available: " + reason);
    }
    // Completed last, so whoever waits on the task finds the flag and the "build" key already
    // dealt with.
    task.Complete(isReady);
  });
  if (!sdk) {
    // The outcome counts as completed, so the warning names the dependency status instead of an
    // error. The task is already complete when it is returned.
    finish(Platform::TaskOutcome::Done(), Platform::DependencyStatus::UnavailableMissing);
    return task;
  }
  try {
    sdk->CheckAndFixDependencies(finish);
  } catch (...) {
    finish(Platform::TaskOutcome::Fault(Describe(std::current_exception())), Platform::DependencyStatus::UnavailableOther);
  }
  return task;
}

// The steps are defined last to first because each one captures its successor. They run as
// EnsureRemoteConfigInitialized, configure, SetRemoteConfigSettings, fetch, FetchAndActivate,
// report. A failed step is logged and the chain goes on, so the task carries no sign of failure;
// callers see it only through the defaults they get back.
ServiceTask<Nothing> FirebaseService::FetchRemoteConfigAsync() {
  if (!isReady) return ServiceTask<Nothing>::Completed({});
  ServiceTask<Nothing> task = ServiceTask<Nothing>::Pending();
  // Each step goes on when the previous one has answered, whether it worked or not; a step that
  // throws instead of answering is answered with its fault.
  const auto start = [](const auto& call, const auto& done) {
    try {
      call(done);
    } catch (...) {
      done(Platform::TaskOutcome::Fault(Describe(std::current_exception())));
    }
  };
  auto report = Current([task](Platform::TaskOutcome outcome) {
    if (!outcome.IsCompleted()) Engine::Log::Warning("[Firebase] Remote Config fetch failed: " + OutcomeMessage(outcome));
    std::string status = "unknown";
    Platform::ConfigValue appOpen;
    Guarded("[Firebase] Remote Config status unreadable: ", [&] {
      // If the second read throws, the status already stored is still logged, next to an empty
      // config value.
      status = Platform::LastFetchStatusName(sdk->FetchStatus());
      // Read straight from the SDK and not through GetString, so that the log also shows a default
      // value and where it came from.
      appOpen = sdk->GetValue(KeyAppOpenAd);
    });
    Engine::Log::Info("[Firebase] Remote Config fetch: " + status + ", app_open_ad=" + appOpen.Text + " (" +
                      Platform::ValueSourceName(appOpen.Source) + ")");
    task.Complete({});
  });
  auto fetch = Current([start, report](Platform::TaskOutcome outcome) {
    if (!outcome.IsCompleted()) Engine::Log::Warning("[Firebase] Remote Config settings not applied: " + OutcomeMessage(outcome));
    start([](const Platform::ServiceSdk::Done& done) { sdk->FetchAndActivate(done); }, report);
  });
  // When initialization failed no new store is connected, yet the settings and the fetch are still
  // attempted.
  auto configure = Current([start, fetch](Platform::TaskOutcome outcome) {
    // Ready before the fetch itself, so values activated in an earlier launch are readable even
    // when this launch's fetch fails.
    if (outcome.IsCompleted()) SetRemoteSource(std::make_shared<SdkRemoteSource>(sdk));
    start([](const Platform::ServiceSdk::Done& done) { sdk->SetRemoteConfigSettings(10000, 0, done); }, fetch);
  });
  start([](const Platform::ServiceSdk::Done& done) { sdk->EnsureRemoteConfigInitialized(done); }, configure);
  return task;
}

void FirebaseService::SetRemoteSource(std::shared_ptr<RemoteValueSource> source) {
  std::lock_guard lock(sourceMutex);
  // This can release the last reference to the old store while the lock is held, so a store's
  // destructor must not call back into the getters or SetRemoteSource.
  remoteSource = std::move(source);
}

// `value` is written only when the result is true. A source that throws costs a warning and counts
// as having no value.
bool FirebaseService::TryGetRemote(std::string_view key, std::string& value) {
  // A copy of the pointer keeps the source alive through the read even if it is replaced meanwhile.
  const std::shared_ptr<RemoteValueSource> source = CurrentSource();
  if (!source) return false;
  std::string failure;
  try {
    std::optional<std::string> remote = source->ServerValue(key);
    if (!remote) return false;
    value = std::move(*remote);
    return true;
  } catch (...) {
    failure = Describe(std::current_exception());
  }
  Engine::Log::Warning("[Firebase] Remote Config value '" + std::string(key) + "' unreadable: " + failure);
  return false;
}

int FirebaseService::GetInt(std::string_view key, int fallback) {
  std::string text;
  if (!TryGetRemote(key, text)) return fallback;
  // Parsed as 64 bits to tell a large number from a malformed one: "3000000000" is clamped to
  // 2147483647, while "2.5" or a number beyond 64 bits gives the fallback.
  const std::optional<std::int64_t> value = ParseNumber<std::int64_t>(text);
  if (!value) return fallback;
  return static_cast<int>(std::clamp<std::int64_t>(*value, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
}

float FirebaseService::GetFloat(std::string_view key, float fallback) {
  std::string text;
  if (!TryGetRemote(key, text)) return fallback;
  // from_chars also accepts "nan" and "inf". The negated comparison below refuses both, since a
  // comparison with NaN is false.
  const std::optional<double> value = ParseNumber<double>(text);
  // Checked before narrowing: a double beyond the float range has no float value to narrow to.
  if (!value || !(std::abs(*value) <= std::numeric_limits<float>::max())) return fallback;
  return static_cast<float>(*value);
}

bool FirebaseService::GetBool(std::string_view key, bool fallback) {
  std::string text;
  if (!TryGetRemote(key, text)) return fallback;
  // Text that fits neither list, such as "2", is treated as unusable and not as false.
  if (IsOneOf(text, TrueForms)) return true;
  if (IsOneOf(text, FalseForms)) return false;
  return fallback;
}

std::string FirebaseService::GetString(std::string_view key, std::string fallback) {
  std::string text;
  if (!TryGetRemote(key, text)) return fallback;
  return text;
}

// With defaults {1, 2, 3} the text "7,,9,4" gives {7, 2, 9}: the empty second piece keeps 2 and
// the fourth has no position to fill. Unlike GetInt, a piece beyond 32 bits is not clamped but
// keeps its default.
std::vector<int> FirebaseService::GetInts(std::string_view key, std::vector<int> defaults) {
  const std::string text = GetString(key, "");
  // A view into `text`, which must stay alive and unchanged until the loop ends.
  std::string_view rest = text;
  for (int& value : defaults) {
    const std::size_t comma = rest.find(',');
    if (const std::optional<int> piece = ParseNumber<int>(rest.substr(0, comma))) value = *piece;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return defaults;
}

// `units` counts UTF-16 units while `cut` is the byte offset after the last character that fitted.
// With 99 ASCII letters and then an emoji, the emoji needs two units, the count reaches 101 and
// the cut stays at 99 bytes.
Parameter FirebaseService::Text(std::string_view name, std::string_view value) {
  std::size_t units = 0;
  std::size_t cut = 0;
  for (std::size_t at = 0; at < value.size();) {
    const char32_t codePoint = Engine::Utf8::Next(value, at);
    // Code points from 0x10000 up take a surrogate pair in UTF-16.
    units += codePoint >= 0x10000 ? 2 : 1;
    if (units > MaxValueLength) break;
    cut = at;
  }
  return {std::string(name), std::string(value.substr(0, cut))};
}

Parameter FirebaseService::Int(std::string_view name, std::int64_t value) { return {std::string(name), value}; }

Parameter FirebaseService::Truncated(std::string_view name, double value) {
  return {std::string(name), TruncateToInt64(value)};
}

Parameter FirebaseService::Real(std::string_view name, double value) { return {std::string(name), value}; }

void FirebaseService::LogEvent(std::string_view name, std::initializer_list<Parameter> parameters) {
  // The span points into the caller's list, which lives until this call returns.
  LogEvent(name, std::span<const Parameter>(parameters.begin(), parameters.size()));
}

void FirebaseService::LogEvent(std::string_view name, std::span<const Parameter> parameters) {
  if (!isReady) return;
  Guarded("[Firebase] LogEvent '" + std::string(name) + "' failed: ", [&] { sdk->LogEvent(name, parameters); });
}

void FirebaseService::SetUserProperty(std::string_view name, std::string_view value) {
  if (!isReady) return;
  Guarded("[Firebase] SetUserProperty '" + std::string(name) + "' failed: ", [&] { sdk->SetUserProperty(name, value); });
}

void FirebaseService::SetCrashKey(std::string_view key, std::string_view value) {
  if (!isReady) return;
  Guarded("[Firebase] Crash key '" + std::string(key) + "' not set: ", [&] { sdk->SetCrashKey(key, value); });
}

void FirebaseService::LogScreenView(std::string_view screen) {
  LogEvent("screen_view", {Text("screen_name", screen), Text("screen_class", screen)});
}

void FirebaseService::LogButtonClick(std::string_view button, std::string_view screen) {
  LogEvent("button_click", {Text("button", button), Text("screen", screen)});
}

void FirebaseService::LogSettingChange(std::string_view setting, std::string_view value) {
  LogEvent("settings_change", {Text("setting", setting), Text("value", value)});
  // The user property gets the whole value, whereas the event above carries it cut to
  // MaxValueLength.
  SetUserProperty(setting, value);
}

void FirebaseService::LogMatchStart(bool online, int startScore) {
  LogEvent("match_start", {Mode(online), Int("start_score", startScore)});
}

void FirebaseService::LogMatchEnd(bool online, int score, int kills, int revivesUsed, float seconds) {
  // Fills in the last two parameters, so match_end has the same seven whichever overload is
  // called.
  LogMatchEnd(online, score, kills, revivesUsed, seconds, "other", "");
}

void FirebaseService::LogMatchEnd(bool online, int score, int kills, int revivesUsed, float seconds,
                                  std::string_view deathCause, std::string_view killerStyle) {
  LogEvent("match_end", {Mode(online), Int("score", score), Int("kills", kills), Int("revives", revivesUsed),
                         Truncated("seconds", seconds), Text("death_cause", deathCause), Text("killer_style", killerStyle)});
}

void FirebaseService::LogPlayAgain(float secondsSinceLastLife) {
  LogEvent("play_again", {Truncated("seconds_since_last", secondsSinceLastLife)});
}

// `boostShare` is a fraction sent as a whole percentage: 0.375 becomes 37.5 and is cut to 37.
void FirebaseService::LogPlayerMotion(float seconds, float turnPerSecond, float boostShare, float inputsPerMinute) {
  LogEvent("player_motion", {Truncated("seconds", seconds), Truncated("turn_deg_per_s", turnPerSecond),
                             Truncated("boost_pct", static_cast<double>(boostShare) * 100.0),
                             Truncated("inputs_per_min", inputsPerMinute)});
}

void FirebaseService::LogAdOffer(std::string_view placement, std::string_view action) {
  LogEvent("ad_offer", {Text("placement", placement), Text("action", action)});
}

void FirebaseService::LogAd(std::string_view action, std::string_view format, std::string_view placement,
                            std::optional<std::string_view> error) {
  const std::string name = action == "click" ? std::string("ad_clicked") : "ad_" + std::string(action);
  // Tests whether an error was given, not whether it has any text.
  if (error) {
    LogEvent(name, {Text("ad_format", format), Text("placement", placement), Text("error", *error)});
  } else {
    LogEvent(name, {Text("ad_format", format), Text("placement", placement)});
  }
}

// LogAd would build the same event name from "load_failed", but this event carries no placement.
void FirebaseService::LogAdLoadFailed(std::string_view format, std::string_view error) {
  LogEvent("ad_load_failed", {Text("ad_format", format), Text("error", error)});
}

// The amount arrives in millionths of the currency unit: 1500000 is sent as 1.5. The cast comes
// before the division so that fractions survive.
void FirebaseService::LogAdPaid(std::string_view format, std::string_view adSource, std::int64_t valueMicros,
                                std::string_view currency, std::string_view precision) {
  LogEvent("ad_paid", {Text("ad_format", format), Text("ad_source", adSource),
                       Real("value", static_cast<double>(valueMicros) / 1000000.0), Text("currency", currency),
                       Text("precision", precision)});
}

}  // namespace Services
