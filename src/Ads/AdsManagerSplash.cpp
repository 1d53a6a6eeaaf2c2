// The splash advert: requested once the SDK is ready, shown at most once at the end of loading,
// as an interstitial or as an app-open advert.
#include "Ads/AdUnitIds.h"
#include "Ads/AdsManager.h"
#include "Ads/SdkCall.h"
#include "Services/FirebaseService.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "platform/ads/AdNetwork.h"

namespace Ads {

// The three values are the on switch (1), the first launch that may show the ad, and the format (2
// for app-open, otherwise interstitial). They are read by position, so all three must be present.
// With the default {1, 2, 1}, launch 1 gets no splash ad and launch 2 gets an interstitial.
AdsManager::SplashSettings AdsManager::ReadSplashSettings() {
  const std::vector<int> values = Services::FirebaseService::GetInts(KeySplashInterstitialAd, {1, 2, 1});
  const int launches = Engine::PlayerPrefs::GetInt(KeyLaunchCount, 1);
  // Anything below 2, including 0 and negatives, means from the first launch.
  const int fromLaunch = values[1] < 2 ? 1 : values[1];
  return {values[0] == 1 && launches >= fromLaunch, values[2] == 2};
}

const char* AdsManager::SplashFormatName() const { return splashAsAppOpen ? FormatSplashAppOpen : FormatSplashInterstitial; }

// Covers both formats despite the name. It also answers true in the moment between the SDK's start
// and the request, so a caller that waits on it doesn't give up too early. Once the splash is done
// or switched off, it is false.
bool AdsManager::IsSplashInterstitialLoading() const {
  if (splashDone || !ReadSplashSettings().enabled) return false;
  return splashLoading || (sdkStarted && !splashRequested);
}

// Makes at most one request. splashRequested is set only after the settings allow it, so a call
// made while the splash is off doesn't use up the chance.
void AdsManager::LoadSplash() {
  if (splashRequested || splashDone) return;
  const SplashSettings settings = ReadSplashSettings();
  if (!settings.enabled) return;
  splashRequested = true;
  splashLoading = true;
  // The format is fixed here for the whole life of this ad, so later handlers agree with what was
  // requested even if the settings change.
  splashAsAppOpen = settings.appOpenFormat;
  const std::string unit = splashAsAppOpen ? AdUnitIds::SplashAppOpen() : AdUnitIds::SplashInterstitial();
  const auto format = splashAsAppOpen ? Platform::FullScreenFormat::AppOpen : Platform::FullScreenFormat::Interstitial;
  std::weak_ptr<CallbackHub> weak = hub;
  std::string message;
  const bool requested = SdkCall("Splash request", [&] {
    network.Load(format, unit, [weak, this](std::shared_ptr<Platform::FullScreenAd> ad, std::optional<Platform::AdError> error) {
      const std::shared_ptr<CallbackHub> alive = weak.lock();
      if (!alive) {
        if (ad) ad->Destroy();
        return;
      }
      alive->queue.Post([this, ad, error] { OnSplashLoaded(ad, error); });
    });
  }, &message);
  if (!requested) OnSplashLoaded(nullptr, Platform::AdError{Platform::AdError::InternalError, message});
}

// Clears the loading flag first on every path, so nobody goes on waiting after a failure. A splash
// isn't retried; attempts is passed as 0 so that its one failure is always tracked.
void AdsManager::OnSplashLoaded(std::shared_ptr<Platform::FullScreenAd> ad, const std::optional<Platform::AdError>& error) {
  splashLoading = false;
  const char* shownAs = splashAsAppOpen ? FormatAppOpen : FormatInterstitial;
  if (!ad || error) {
    const std::string message = error ? error->message : "no ad";
    Engine::Log::Warning(std::string("[Ads] Splash ") + shownAs + " failed to load: " + message);
    TrackLoadFailure(SplashFormatName(), 0, message);
    return;
  }
  // The ad came after the end of loading, so its moment has passed and it is released unseen.
  if (splashDone) {
    ad->Destroy();
    return;
  }
  (splashAsAppOpen ? splashAppOpen : splashInterstitial) = ad;
  std::weak_ptr<CallbackHub> weak = hub;
  std::weak_ptr<Platform::FullScreenAd> weakAd = ad;
  Platform::FullScreenAd::Callbacks callbacks;
  callbacks.onClicked = NoteClickThen([shownAs] { LogAd("click", shownAs, SplashPlacement); });
  callbacks.onPaid = TrackPaidAs(shownAs, [weakAd] {
    const std::shared_ptr<Platform::FullScreenAd> live = weakAd.lock();
    return live ? live->SourceName() : std::string();
  });
  callbacks.onClosed = [weak, this] {
    if (const std::shared_ptr<CallbackHub> alive = weak.lock()) alive->queue.Post([this] { OnSplashClosed(); });
  };
  callbacks.onShowFailed = [weak, this](const Platform::AdError& failure) {
    if (const std::shared_ptr<CallbackHub> alive = weak.lock())
      alive->queue.Post([this, message = failure.message] { OnSplashShowFailed(message); });
  };
  ad->SetCallbacks(std::move(callbacks));
}

// Marks the splash as done before anything else, so it can't be shown later and a late answer is
// destroyed. False means that no ad was started and the caller can go on; true means one was
// attempted, and its closed or failed handler resumes the game.
bool AdsManager::ShowSplashInterstitial() {
  splashLoading = false;
  splashDone = true;
  if (ReadSplashSettings().enabled && !fullScreenAdShowing && PacingGapMet()) {
    if (splashInterstitial && splashInterstitial->CanShow()) {
      LogAd("show", FormatInterstitial, SplashPlacement);
      BeginFullScreen();
      std::string message;
      if (!SdkCall("Splash show", [&] { splashInterstitial->Show(nullptr); }, &message)) OnSplashShowFailed(message);
      return true;
    }
    // Only one of the two pointers is filled by OnSplashLoaded, according to the requested format,
    // so this is not a second ad after the first.
    if (splashAppOpen && splashAppOpen->CanShow()) {
      LogAd("show", FormatAppOpen, SplashPlacement);
      BeginFullScreen();
      std::string message;
      if (!SdkCall("Splash show", [&] { splashAppOpen->Show(nullptr); }, &message)) OnSplashShowFailed(message);
      return true;
    }
  }
  // Reached when the ad is missing, not ready or not allowed now; whatever was loaded is freed, as
  // no other chance follows.
  ReleaseSplash();
  return false;
}

// Unlike the other full-screen ads, no new load follows.
void AdsManager::OnSplashClosed() {
  LogAd("closed", SplashFormatName(), SplashPlacement);
  EndFullScreen();
  ReleaseSplash();
}

void AdsManager::OnSplashShowFailed(const std::string& message) {
  Engine::Log::Warning(std::string("[Ads] Splash ") + (splashAsAppOpen ? FormatAppOpen : FormatInterstitial) +
                       " failed to show: " + message);
  LogAd("show_failed", SplashFormatName(), SplashPlacement, &message);
  EndFullScreen();
  ReleaseSplash();
}

// Goes through pointers to the two members, so the reset clears the members and not copies. Empty
// ones are skipped, which makes a repeated call harmless.
void AdsManager::ReleaseSplash() {
  for (std::shared_ptr<Platform::FullScreenAd>* ad : {&splashInterstitial, &splashAppOpen}) {
    if (*ad) (*ad)->Destroy();
    ad->reset();
  }
}

}  // namespace Ads
