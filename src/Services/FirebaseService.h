#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Services/ServiceTask.h"
#include "platform/services/ServiceSdk.h"

namespace Platform {
class LocalNotifications;
class PushMessaging;
class RuntimePermissions;
}  // namespace Platform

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

using Parameter = Platform::EventParameter;

// The game's single door to the service SDK: analytics events and user properties, remote
// configuration, crash-report keys. Static; everything is called on the main thread.
//
// The SDK is plugged in with `InstallSdk` (the desktop stand-in, a test fake; a phone build its
// own). Without one, or until the SDK reports ready, every getter returns its caller's default and
// every log call does nothing, so a missing or slow SDK simply means "all defaults, no analytics".
// SDK calls that throw are caught and logged as "[Firebase] " warnings, never passed on.
//
// Remote values: a value counts only when the server sent it (in this or an earlier, activated
// fetch). Accepted forms: numbers in the invariant culture (a '.' decimal point, no group
// separators), with an optional leading sign and surrounding whitespace. An integer that fits 64
// bits but not 32 is clamped to the 32-bit range, so a remote "huge" stays huge and keeps its sign;
// a real whose single-precision value is not finite (inf, nan, 1e300) is refused. Booleans are the
// service's forms, in any letter case: "1", "true", "t", "yes", "y", "on" and "0", "false", "f",
// "no", "n", "off" or the empty text.
//
// Event numbers: a real carried as an integer is truncated toward zero (2.9 s is 2); a real that
// is not a number counts as 0 and one beyond the 64-bit range as its nearest end.
class FirebaseService {
 public:
  static constexpr std::size_t MaxValueLength = 100;  // longest text parameter, in UTF-16 units
  static constexpr const char* TopicAll = "all";
  static constexpr const char* ChannelId = "game_updates";
  static constexpr const char* ChannelName = "Game updates";
  static constexpr const char* PostNotificationsPermission = "android.permission.POST_NOTIFICATIONS";

  // Remote-configuration keys.
  static constexpr const char* KeyBotCount = "bot_count";
  static constexpr const char* KeyHumanizer = "bot_humanizer";
  static constexpr const char* KeyReactionScale = "bot_reaction_scale";
  static constexpr const char* KeySkillMix = "bot_skill_mix";
  static constexpr const char* KeySkillMatching = "skill_matching";
  static constexpr const char* KeyLivingArena = "living_arena";
  static constexpr const char* KeyKillFeed = "kill_feed";
  static constexpr const char* KeyEmotes = "bot_emotes";
  static constexpr const char* KeyRivals = "bot_rivals";
  static constexpr const char* KeyPreparingArena = "preparing_arena";
  static constexpr const char* KeyBigSnakeStartScore = "big_snake_start_score";
  static constexpr const char* KeyBigSnakeOfferEnabled = "big_snake_offer_enabled";
  static constexpr const char* KeyBigSnakeOffer = "big_snake_offer";
  static constexpr const char* KeyContinueOfferSeconds = "continue_offer_seconds";
  static constexpr const char* KeyMaxRevivesPerMatch = "max_revives_per_match";
  static constexpr const char* KeyInterstitialAd = "interstitial_ad";
  static constexpr const char* KeyMinSecondsBetweenAds = "min_seconds_between_fullscreen_ads";
  static constexpr const char* KeySplashAdWaitSeconds = "splash_ad_wait_seconds";
  static constexpr const char* KeySplashInterstitialAd = "splash_interstitial_ad";
  static constexpr const char* KeyAppOpenAd = "app_open_ad";
  static constexpr const char* KeyBannerPlacements = "banner_placements";
  static constexpr const char* KeyPopupSquareBanner = "popup_square_banner";
  static constexpr const char* KeyAdsLive = "ads_live";
  static constexpr const char* KeyAdUnitIds = "ad_unit_ids";
  static constexpr const char* KeyTestAdUnitIds = "test_ad_unit_ids";
  static constexpr const char* KeyScreenMode = "screen_mode";
  static constexpr const char* KeyPushPermissionAfterGames = "push_permission_after_games";
  static constexpr const char* KeyDailyReminders = "daily_reminders";
  static constexpr const char* KeyRateUs = "rate_us";
  static constexpr const char* KeyNoInternetPopup = "no_internet_popup";

  FirebaseService() = delete;

  // Plugs in the SDK (null unplugs it). Installing does not start it: `InitializeAsync` does.
  // Main thread only; not while a start-up step is pending.
  static void InstallSdk(std::shared_ptr<Platform::ServiceSdk> sdk);
  // Forgets every flag, the SDK and the remote source, as at process start (tests).
  static void ResetForTests();
  // The app's version text, set as the crash-report key "build" once the SDK is ready.
  static void SetAppVersion(std::string version);

  static bool IsReady();
  static bool RemoteConfigReady();
  static const std::string& PushToken();

  // Starts the SDK once; a later call completes at once with `IsReady`.
  static ServiceTask<bool> InitializeAsync();
  // Fetches and activates remote values; completes at once when not ready.
  static ServiceTask<Nothing> FetchRemoteConfigAsync();

  static int GetInt(std::string_view key, int fallback);
  static float GetFloat(std::string_view key, float fallback);
  static bool GetBool(std::string_view key, bool fallback);
  static std::string GetString(std::string_view key, std::string fallback);
  // The remote comma-separated integers laid over `defaults`: the result has the length of
  // `defaults`; a piece that is empty or not a 32-bit integer, and every position past the last
  // piece, keeps its default; pieces past the end are ignored.
  static std::vector<int> GetInts(std::string_view key, std::vector<int> defaults);

  // Analytics. Events and user properties are dropped (not queued) until `IsReady`.
  static void LogEvent(std::string_view name, std::initializer_list<Parameter> parameters = {});
  static void LogEvent(std::string_view name, std::span<const Parameter> parameters);
  // A text parameter; a value longer than MaxValueLength UTF-16 units is cut to its first ones
  // (never inside a character).
  static Parameter Text(std::string_view name, std::string_view value);
  static Parameter Int(std::string_view name, std::int64_t value);
  // A real carried as an integer: truncated toward zero.
  static Parameter Truncated(std::string_view name, double value);
  static Parameter Real(std::string_view name, double value);
  static void SetUserProperty(std::string_view name, std::string_view value);

  static void LogScreenView(std::string_view screen);
  static void LogButtonClick(std::string_view button, std::string_view screen);
  static void LogSettingChange(std::string_view setting, std::string_view value);
  static void LogMatchStart(bool online, int startScore);
  static void LogMatchEnd(bool online, int score, int kills, int revivesUsed, float seconds);
  static void LogMatchEnd(bool online, int score, int kills, int revivesUsed, float seconds, std::string_view deathCause,
                          std::string_view killerStyle);
  static void LogPlayAgain(float secondsSinceLastLife);
  static void LogPlayerMotion(float seconds, float turnPerSecond, float boostShare, float inputsPerMinute);
  static void LogAdOffer(std::string_view placement, std::string_view action);
  // "ad_" + action ("click" gives "ad_clicked"); "error" is added only when an error is given.
  static void LogAd(std::string_view action, std::string_view format, std::string_view placement,
                    std::optional<std::string_view> error = std::nullopt);
  static void LogAdLoadFailed(std::string_view format, std::string_view error);
  static void LogAdPaid(std::string_view format, std::string_view adSource, std::int64_t valueMicros,
                        std::string_view currency, std::string_view precision);

  // Crash-report custom key, kept with any later crash report; dropped until `IsReady`.
  static void SetCrashKey(std::string_view key, std::string_view value);

  // Push messages and the notification permission (FirebaseMessaging.cpp). The platform's pieces
  // they use; any of them may be missing, which means no push and no prompt.
  struct MessagingPlatform {
    std::shared_ptr<Platform::PushMessaging> Push;
    std::shared_ptr<Platform::RuntimePermissions> Permissions;
    std::shared_ptr<Platform::LocalNotifications> Notifications;  // registers the push channel
  };
  static void SetMessagingPlatform(MessagingPlatform platform);
  // Called just before the permission dialog opens, which may send the app to the background.
  static inline std::function<void()> AppLeavesForPermission;
  static constexpr const char* ChannelDescription = "News, events and rewards from Glimb.IO";
  static constexpr int ChannelImportance = 3;
  // Once, after the remote fetch, when ready: the push channel, the handlers, the topic "all".
  static void StartMessaging();
  // True when the permission dialog was opened now; at most once per installation.
  static bool RequestPushPermissionOnce();

  // Connects the getters to a remote-value store directly (tests; the SDK's own store is connected
  // by `FetchRemoteConfigAsync`); null disconnects them again.
  static void SetRemoteSource(std::shared_ptr<RemoteValueSource> source);

  // Advertising consent, handed to the analytics service's four consent kinds: all granted when
  // no consent is required, otherwise from the TCF purpose-consent string the consent form stored.
  static void ApplyAdConsent(bool consentRequired);
  static Platform::ConsentSettings AdConsentKinds(bool consentRequired, std::string_view purposeConsents);
  // Reads a text from the device's default preferences, where the consent form keeps
  // "IABTCF_PurposeConsents"; set by the app. It may throw. Unset, every purpose counts as refused.
  static inline std::function<std::string(const std::string& key)> ReadDevicePreference;
  // The stored purpose-consent string; empty when missing or unreadable (with a warning).
  static std::string ReadTcfPurposeConsents();

 private:
  // The installed SDK once it reported ready, else null: for the members that talk to the SDK
  // beyond analytics and remote values (push messaging, consent).
  static Platform::ServiceSdk* Sdk();
  static inline std::string pushToken;

  // The raw server value of `key`; false when none is usable (no source, no server value, or a
  // source that threw, which is logged as a warning).
  static bool TryGetRemote(std::string_view key, std::string& value);
};

}  // namespace Services
