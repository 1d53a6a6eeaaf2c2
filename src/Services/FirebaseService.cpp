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

namespace Services {
namespace {

// Written by whichever thread connects the SDK, read by the getters on the main thread.
std::mutex sourceMutex;
std::shared_ptr<RemoteValueSource> remoteSource;

std::shared_ptr<RemoteValueSource> CurrentSource() {
  std::lock_guard lock(sourceMutex);
  return remoteSource;
}

constexpr std::string_view TrueForms[] = {"1", "true", "t", "yes", "y", "on"};
constexpr std::string_view FalseForms[] = {"0", "false", "f", "no", "n", "off", ""};

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// `forms` are lower case; the service compares its boolean forms ignoring case.
bool IsOneOf(std::string_view text, std::span<const std::string_view> forms) {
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
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

}  // namespace

void FirebaseService::SetRemoteSource(std::shared_ptr<RemoteValueSource> source) {
  std::lock_guard lock(sourceMutex);
  remoteSource = std::move(source);
}

bool FirebaseService::RemoteConfigReady() { return CurrentSource() != nullptr; }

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
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = "unknown error";
  }
  Engine::Log::Warning("[Firebase] Remote Config value '" + std::string(key) + "' unreadable: " + failure);
  return false;
}

int FirebaseService::GetInt(std::string_view key, int fallback) {
  std::string text;
  if (!TryGetRemote(key, text)) return fallback;
  const std::optional<std::int64_t> value = ParseNumber<std::int64_t>(text);
  if (!value) return fallback;
  return static_cast<int>(std::clamp<std::int64_t>(*value, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
}

float FirebaseService::GetFloat(std::string_view key, float fallback) {
  std::string text;
  if (!TryGetRemote(key, text)) return fallback;
  const std::optional<double> value = ParseNumber<double>(text);
  // Checked before narrowing: a double beyond the float range has no float value to narrow to.
  if (!value || !(std::abs(*value) <= std::numeric_limits<float>::max())) return fallback;
  return static_cast<float>(*value);
}

bool FirebaseService::GetBool(std::string_view key, bool fallback) {
  std::string text;
  if (!TryGetRemote(key, text)) return fallback;
  if (IsOneOf(text, TrueForms)) return true;
  if (IsOneOf(text, FalseForms)) return false;
  return fallback;
}

std::string FirebaseService::GetString(std::string_view key, std::string fallback) {
  std::string text;
  if (!TryGetRemote(key, text)) return fallback;
  return text;
}

std::vector<int> FirebaseService::GetInts(std::string_view key, std::vector<int> defaults) {
  const std::string text = GetString(key, "");
  std::string_view rest = text;
  for (int& value : defaults) {
    const std::size_t comma = rest.find(',');
    if (const std::optional<int> piece = ParseNumber<int>(rest.substr(0, comma))) value = *piece;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return defaults;
}

}  // namespace Services
