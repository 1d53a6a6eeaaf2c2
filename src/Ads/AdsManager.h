#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ads/MainThreadQueue.h"
#include "Core/GameState.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace Platform {
class AdNetwork;
class BannerAd;
class ConsentSdk;
class FullScreenAd;
struct AdError;
struct AdValue;
enum class FullScreenFormat;
}  // namespace Platform

namespace Ads {

// The one owner of everything the ad network shows: the consent check that must come first, the
// start of the ad SDK, the full-screen adverts (interstitial between games, rewarded, app-open on
// return, the splash advert at the end of loading) with their loading, retries and pacing, and the
// bottom and square banners. `Instance` is the live manager or null; callers treat null as "no
// adverts". Every SDK callback reaches the game through one queue drained at the start of each
// frame, so all state below is touched on the main thread only (the click time and the reward
// flag excepted, which the SDK threads write directly). A full-screen advert freezes the game: time
// scale 0, game audio paused and banners hidden while it shows.
class AdsManager : public Engine::Component {
 public:
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t AppOpenAdLifetimeTicks = 4LL * 3600 * TicksPerSecond;
  static constexpr double AdClickGraceSeconds = 3.0;
  static constexpr std::int64_t SuppressAppOpenTicks = 30 * TicksPerSecond;
  static constexpr const char* FormatInterstitial = "interstitial";
  static constexpr const char* FormatRewarded = "rewarded";
  static constexpr const char* FormatAppOpen = "app_open";
  static constexpr const char* FormatSplashInterstitial = "splash_interstitial";
  static constexpr const char* FormatSplashAppOpen = "splash_app_open";
  static constexpr const char* FormatBanner = "banner";
  static constexpr const char* FormatSquareBanner = "square_banner";
  static constexpr const char* AppOpenPlacement = "resume";
  static constexpr const char* SplashPlacement = "splash";
  static constexpr int SquareWidthDp = 300;
  static constexpr int SquareHeightDp = 250;
  static constexpr int SquareEdgeDp = 12;
  static constexpr float ConsentRetrySeconds = 10.0f;
  static constexpr float MaxConsentRetrySeconds = 120.0f;
  static constexpr const char* KeyAppOpenAd = "app_open_ad";
  static constexpr const char* KeySplashInterstitialAd = "splash_interstitial_ad";
  static constexpr const char* KeyLaunchCount = "launch_count";
  static constexpr float DefaultMinSecondsBetweenFullScreenAds = 30.0f;

  static inline AdsManager* Instance = nullptr;
  static inline std::int64_t suppressAppOpenUntilTicks = 0;
  // Current UTC time in ticks; tests replace it.
  static std::int64_t SystemUtcTicks();
  static inline std::int64_t (*UtcNowTicks)() = &SystemUtcTicks;

  // Both SDKs must outlive the manager.
  AdsManager(Platform::AdNetwork& network, Platform::ConsentSdk& consent);
  ~AdsManager() override;

  float minSecondsBetweenFullScreenAds = DefaultMinSecondsBetweenFullScreenAds;
  // Whether the device has a network now; unset means it has.
  std::function<bool()> IsInternetReachable;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  // The app is quitting: the SDK's objects are left to the process's end.
  void OnApplicationQuit() { quitting = true; }

  // Full-screen adverts.
  bool ShowInterstitial(const std::string& placement);
  // True: the advert shows and `onFinished(earned)` will be called exactly once, on the main
  // thread, after the game has resumed. False: it will never be called.
  bool ShowRewarded(std::function<void(bool earned)> onFinished, const std::string& placement);
  bool IsRewardedReady() const;
  bool IsFullScreenAdShowing() const { return fullScreenAdShowing; }
  bool IsSplashInterstitialLoading() const;
  bool ShowSplashInterstitial();
  bool ConsentResolved() const { return consentResolved; }
  bool IsSdkReady() const { return sdkReady; }
  // Leaving the app within the next 30 s (store review, permission prompt, sign-in) earns no
  // app-open advert on return.
  static void SuppressAppOpenOnReturn();

  // Banners.
  void SetBannersEnabled(bool enabled);
  static bool BannerOnPage(Core::GameState page);
  // The current page keeps room for the bottom banner, whether or not one has loaded.
  static bool BannerSpaceNeeded();
  static bool SquareBannerOn(const std::string& placement);
  // `popup` is any identity of the asking popup.
  void OpenSquareBanner(const void* popup, const std::string& placement);
  void CloseSquareBanner(const void* popup);
  bool SquarePopupOpen() const { return !squareRequests.empty(); }
  bool SquareBannerShowing() const { return squareShown; }
  // Device pixels per dp.
  static float Density();
  // Where the square banner goes, in screen pixels with the origin at the bottom left.
  static Engine::Rect SquareRectPixels();
  // Forgets the cached remote banner switches (a new session, and tests).
  static void ResetPlacementCache();

  // Consent: the settings page's privacy options open the consent form again. They are offered
  // where the consent law applies to the player (consent required or given).
  void ShowPrivacyOptions();
  bool PrivacyOptionsRequired() const;

 private:
  enum class Slot { Interstitial, Rewarded, AppOpen };
  struct FullScreenSlot {
    std::shared_ptr<Platform::FullScreenAd> ad;
    int attempts = 0;
    double retryAt = -1.0;
  };
  struct BannerSlot {
    std::shared_ptr<Platform::BannerAd> ad;
    bool loaded = false;
    int attempts = 0;
    double retryAt = -1.0;
  };
  // What the SDK threads may reach: it outlives the manager while a callback still holds it, so
  // a late callback finds it gone or queues into a queue nobody drains.
  struct CallbackHub {
    MainThreadQueue queue;
    std::atomic<std::int64_t> lastAdClickTicks{0};
    std::atomic<bool> rewardEarned{false};
  };

  // Lifecycle and queue (AdsManager.cpp).
  void RunOnMainThread(std::function<void()> action);
  std::function<void()> NoteClickThen(std::function<void()> onMain);
  // An SDK paid-value callback that reports the revenue as `format` on the main thread;
  // `sourceName` is asked on the SDK's thread for the network that served the advert.
  std::function<void(const Platform::AdValue&)> TrackPaidAs(const char* format, std::function<std::string()> sourceName);
  static void TrackPaid(const char* format, const Platform::AdValue& value, const std::string& source);
  void StartSdkIfAllowed();
  void OnSdkReady();
  void ReleaseAll();
  void RetryDueLoads();
  static int NextAttempts(int attempts);
  static double BackoffSeconds(int attempts);
  double RealNow() const;

  // Full-screen formats (AdsManagerFullScreen.cpp).
  FullScreenSlot& SlotOf(Slot slot);
  void LoadFullScreen(Slot slot);
  void OnFullScreenLoaded(Slot slot, std::shared_ptr<Platform::FullScreenAd> ad, const std::optional<Platform::AdError>& error);
  void BeginFullScreen();
  void EndFullScreen();
  bool PacingGapMet() const;
  void OnInterstitialClosed();
  void OnInterstitialShowFailed(const std::string& message);
  void OnRewardedClosed();
  void OnRewardedShowFailed(const std::string& message);
  void FinishRewarded();
  void OnAppState(bool foreground, std::int64_t nowTicks);
  void ShowAppOpen();
  void OnAppOpenClosed();
  void OnAppOpenShowFailed(const std::string& message);
  bool AppOpenSwitchOn() const;
  void TrackLoadFailure(const char* format, int attempts, const std::string& error);

  // Splash advert (AdsManagerSplash.cpp).
  struct SplashSettings {
    bool enabled;
    bool appOpenFormat;
  };
  static SplashSettings ReadSplashSettings();
  void LoadSplash();
  void OnSplashLoaded(std::shared_ptr<Platform::FullScreenAd> ad, const std::optional<Platform::AdError>& error);
  void OnSplashClosed();
  void OnSplashShowFailed(const std::string& message);
  void ReleaseSplash();
  const char* SplashFormatName() const;

  // Banners (AdsManagerBanners.cpp).
  void LoadBanner();
  void ShowBanner();
  void HideAllBanners();
  void OnLayoutChanged();
  void LoadSquareBanner();
  void RefreshSquareBanner(bool force);
  void PlaceSquareBanner();
  void UpdateBanners();

  // Consent (AdsManagerConsent.cpp).
  void GatherConsent();
  void OnConsentInfoUpdated(const std::optional<std::string>& error);
  void OnConsentFormDone(const std::optional<std::string>& error);
  void ShareConsent();
  void RetryConsentIfNeeded();

  // Analytics (AdsManagerAnalytics.cpp).
  static void LogAd(const char* action, const std::string& format, const std::string& placement,
                    const std::string* error = nullptr);
  static void LogRewardEarned(const std::string& placement);

  Platform::AdNetwork& network;
  Platform::ConsentSdk& consent;
  std::shared_ptr<CallbackHub> hub = std::make_shared<CallbackHub>();

  bool sdkStarted = false;
  bool sdkReady = false;
  bool consentResolved = false;
  bool consentUpdating = false;
  float nextConsentRetryAt = ConsentRetrySeconds;
  float consentRetryDelay = ConsentRetrySeconds;

  FullScreenSlot interstitial;
  FullScreenSlot rewarded;
  FullScreenSlot appOpen;
  std::int64_t appOpenLoadedAtTicks = 0;
  std::shared_ptr<Platform::FullScreenAd> splashInterstitial;
  std::shared_ptr<Platform::FullScreenAd> splashAppOpen;
  bool fullScreenAdShowing = false;
  double lastFullScreenAdClosedAt = -1000.0;
  bool returningFromBackground = false;
  float timeScaleBeforeAd = 1.0f;
  std::function<void(bool)> rewardedFinished;
  std::string interstitialPlacement;
  std::string rewardedPlacement;
  bool splashRequested = false;
  bool splashLoading = false;
  bool splashDone = false;
  bool splashAsAppOpen = false;
  bool quitting = false;

  BannerSlot banner;
  BannerSlot square;
  bool bannersEnabled = true;
  bool bannerPortrait = false;
  Core::GameState lastPage = Core::GameState::Menu;
  bool squareShown = false;
  std::string squarePlacement;
  std::vector<const void*> squareRequests;
  int squarePositionForWidth = -1;
  int squarePositionForHeight = -1;
  int layoutSubscription = 0;
};

}  // namespace Ads
