#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Services {

// Where remote configuration values come from: the service SDK's activated values. Only values
// whose source is the server are handed out; the SDK's static and in-app defaults never are,
// because every caller passes its own default.
class RemoteValueSource {
 public:
  virtual ~RemoteValueSource() = default;
  // The server value of `key` as text, or none when the server never sent one. May throw when
  // the store cannot be read.
  virtual std::optional<std::string> ServerValue(std::string_view key) = 0;
};

// The game's single door to the service SDK. The typed getters read a remote switch with the
// caller's default: without an installed remote source, without a server value for the key, or
// with a text the getter cannot convert, the default comes back, so a missing or slow SDK simply
// means "all defaults". Getters are called on the main thread; installing the source is safe from
// any thread.
//
// Accepted forms: numbers in the invariant culture (a '.' decimal point, no group separators),
// with an optional leading sign and surrounding whitespace. An integer that fits 64 bits but not 32
// is clamped to the 32-bit range, so a remote "huge" stays huge and keeps its sign; a real whose
// single-precision value is not finite (inf, nan, 1e300) is refused. Booleans are the service's
// forms, in any letter case: "1", "true", "t", "yes", "y", "on" and "0", "false", "f", "no", "n",
// "off" or the empty text.
class FirebaseService {
 public:
  static constexpr const char* KeyBotCount = "bot_count";

  FirebaseService() = delete;

  // Connects the getters to the SDK's remote values; null disconnects them again.
  static void SetRemoteSource(std::shared_ptr<RemoteValueSource> source);
  // True while a remote source is installed.
  static bool RemoteConfigReady();

  static int GetInt(std::string_view key, int fallback);
  static float GetFloat(std::string_view key, float fallback);
  static bool GetBool(std::string_view key, bool fallback);
  static std::string GetString(std::string_view key, std::string fallback);
  // The remote comma-separated integers laid over `defaults`: the result has the length of
  // `defaults`; a piece that is empty or not a 32-bit integer, and every position past the last
  // piece, keeps its default; pieces past the end are ignored.
  static std::vector<int> GetInts(std::string_view key, std::vector<int> defaults);

  // The four consent kinds of the analytics service, decided from the advertising consent.
  struct ConsentKinds {
    bool analyticsStorage = false;
    bool adStorage = false;
    bool adUserData = false;
    bool adPersonalization = false;
  };
  // All granted when no consent is required; otherwise from the TCF purpose-consent string.
  static ConsentKinds AdConsentKinds(bool consentRequired, std::string_view purposeConsents);
  // Hands the user's advertising consent to the analytics service.
  static void ApplyAdConsent(bool consentRequired);
  // Reads a text from the device's default preferences, where the consent form keeps
  // "IABTCF_PurposeConsents"; set by the app. It may throw. Unset, every purpose counts as refused.
  static inline std::function<std::string(const std::string& key)> ReadDevicePreference;
  // The stored purpose-consent string; empty when missing or unreadable (with a warning).
  static std::string ReadTcfPurposeConsents();

 private:
  // The raw server value of `key`; false when none is usable (no source, no server value, or a
  // source that threw, which is logged as a warning).
  static bool TryGetRemote(std::string_view key, std::string& value);
};

}  // namespace Services
