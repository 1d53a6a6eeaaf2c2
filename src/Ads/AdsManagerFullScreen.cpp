// The interstitial, rewarded and app-open adverts: loading with back-off, showing, pacing, and
// the app-open advert on return from the background.
#include "Ads/AdUnitIds.h"
#include "Ads/AdsManager.h"
#include "Ads/SdkCall.h"
#include "Services/FirebaseService.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/ads/AdNetwork.h"

namespace Ads {
namespace {

// Indexed by the Slot value cast to int, so the order must stay interstitial, rewarded, app-open,
// here and in LoadWarning. There is no range check.
const char* FormatName(int slot) {
  static constexpr const char* names[] = {AdsManager::FormatInterstitial, AdsManager::FormatRewarded, AdsManager::FormatAppOpen};
  return names[slot];
}

const char* LoadWarning(int slot) {
  static constexpr const char* warnings[] = {"[Ads] Interstitial failed to load: ", "[Ads] Rewarded failed to load: ",
                                             "[Ads] App open failed to load: "};
  return warnings[slot];
}

}  // namespace

// Returns a reference to the member, so changes made through it last.
AdsManager::FullScreenSlot& AdsManager::SlotOf(Slot slot) {
  switch (slot) {
    case Slot::Rewarded:
      return rewarded;
    case Slot::AppOpen:
      return appOpen;
    case Slot::Interstitial:
      break;
  }
  return interstitial;
}

// Read on each use instead of being stored, so a changed value counts at the next load or show;
// without a value the app-open ad is on.
bool AdsManager::AppOpenSwitchOn() const { return Services::FirebaseService::GetBool(KeyAppOpenAd, true); }

// Destroys the slot's ad before asking for a new one, so the slot is empty until the answer
// arrives. With the app-open switch off it stays empty, which also clears an ad loaded before.
void AdsManager::LoadFullScreen(Slot which) {
  FullScreenSlot& slot = SlotOf(which);
  if (slot.ad) slot.ad->Destroy();
  slot.ad.reset();
  if (which == Slot::AppOpen && !AppOpenSwitchOn()) return;
  Platform::FullScreenFormat format = Platform::FullScreenFormat::Interstitial;
  std::string unit;
  switch (which) {
    case Slot::Interstitial:
      unit = AdUnitIds::Interstitial();
      break;
    case Slot::Rewarded:
      format = Platform::FullScreenFormat::Rewarded;
      unit = AdUnitIds::Rewarded();
      break;
    case Slot::AppOpen:
      format = Platform::FullScreenFormat::AppOpen;
      unit = AdUnitIds::AppOpen();
      break;
  }
  std::weak_ptr<CallbackHub> weak = hub;
  std::string message;
  const bool requested = SdkCall("Ad request", [&] {
    network.Load(format, unit, [weak, this, which](std::shared_ptr<Platform::FullScreenAd> ad, std::optional<Platform::AdError> error) {
      const std::shared_ptr<CallbackHub> alive = weak.lock();
      // With the hub gone nobody would take the ad over, so it is destroyed here.
      if (!alive) {
        if (ad) ad->Destroy();
        return;
      }
      alive->queue.Post([this, which, ad, error] { OnFullScreenLoaded(which, ad, error); });
    });
  }, &message);
  // A request that could not even be made fails like a load, and is retried like one.
  if (!requested) OnFullScreenLoaded(which, nullptr, Platform::AdError{Platform::AdError::InternalError, message});
}

// Runs for each answer to a load. A missing ad or an error counts as failure: it is tracked with
// the old attempt count, so only the first in a row is reported, and then the count and retry time
// move on. Success resets the count.
void AdsManager::OnFullScreenLoaded(Slot which, std::shared_ptr<Platform::FullScreenAd> ad,
                                    const std::optional<Platform::AdError>& error) {
  FullScreenSlot& slot = SlotOf(which);
  const int index = static_cast<int>(which);
  if (!ad || error) {
    const std::string message = error ? error->message : "no ad";
    Engine::Log::Warning(LoadWarning(index) + message);
    TrackLoadFailure(FormatName(index), slot.attempts, message);
    slot.attempts = NextAttempts(slot.attempts);
    slot.retryAt = RealNow() + BackoffSeconds(slot.attempts);
    return;
  }
  // Two requests may have overlapped; the later ad wins and the earlier one is released.
  if (slot.ad) slot.ad->Destroy();
  slot.ad = ad;
  slot.attempts = 0;
  // Only app-open ads are checked for age, in ShowAppOpen.
  if (which == Slot::AppOpen) appOpenLoadedAtTicks = UtcNowTicks();

  std::weak_ptr<CallbackHub> weak = hub;
  // Held weakly because the callbacks belong to the ad; a shared pointer would make it own itself.
  // If it is gone, the source name is empty.
  std::weak_ptr<Platform::FullScreenAd> weakAd = ad;
  const auto queued = [weak](std::function<void()> action) {
    if (const std::shared_ptr<CallbackHub> alive = weak.lock()) alive->queue.Post(std::move(action));
  };
  Platform::FullScreenAd::Callbacks callbacks;
  callbacks.onClicked = NoteClickThen([this, which, index] {
    // Looked up at the click, since the placement isn't known when the ad loads. Mixing members
    // with a temporary string gives a copy, which the reference keeps alive to the end of the
    // block.
    const std::string& placement = which == Slot::Interstitial ? interstitialPlacement
                                   : which == Slot::Rewarded   ? rewardedPlacement
                                                               : std::string(AppOpenPlacement);
    LogAd("click", FormatName(index), placement);
  });
  callbacks.onPaid = TrackPaidAs(FormatName(index), [weakAd] {
    const std::shared_ptr<Platform::FullScreenAd> live = weakAd.lock();
    return live ? live->SourceName() : std::string();
  });
  callbacks.onClosed = [queued, this, which] {
    queued([this, which] {
      if (which == Slot::Interstitial) OnInterstitialClosed();
      else if (which == Slot::Rewarded) OnRewardedClosed();
      else OnAppOpenClosed();
    });
  };
  callbacks.onShowFailed = [queued, this, which](const Platform::AdError& failure) {
    queued([this, which, message = failure.message] {
      if (which == Slot::Interstitial) OnInterstitialShowFailed(message);
      else if (which == Slot::Rewarded) OnRewardedShowFailed(message);
      else OnAppOpenShowFailed(message);
    });
  };
  ad->SetCallbacks(std::move(callbacks));
}

// Call it only while no full-screen ad is showing, as all the show methods check. A second call
// would save the paused scale of 0 as timeScaleBeforeAd, and the game would stay frozen after the
// ad.
void AdsManager::BeginFullScreen() {
  fullScreenAdShowing = true;
  HideAllBanners();
  timeScaleBeforeAd = Engine::Time::TimeScale();
  Engine::Time::SetTimeScale(0.0f);
  Engine::Audio::SetPaused(true);
}

// Undoes BeginFullScreen once; a repeated call does nothing, so the saved time scale isn't applied
// twice. The flag is cleared before ShowBanner, which refuses to show anything while it is set.
void AdsManager::EndFullScreen() {
  if (!fullScreenAdShowing) return;
  fullScreenAdShowing = false;
  Engine::Time::SetTimeScale(timeScaleBeforeAd);
  Engine::Audio::SetPaused(false);
  lastFullScreenAdClosedAt = RealNow();
  ShowBanner();
}

// Counted from the close of the last full-screen ad of any kind. With a gap of 30 seconds and a
// close at 100, 129 is too early and 130 is allowed.
bool AdsManager::PacingGapMet() const {
  return !fullScreenAdShowing && RealNow() - lastFullScreenAdClosedAt >= minSecondsBetweenFullScreenAds;
}

// False means nothing was changed. True means the attempt was made, even when the show call failed
// at once, because OnInterstitialShowFailed has then already resumed the game.
bool AdsManager::ShowInterstitial(const std::string& placement) {
  if (fullScreenAdShowing || !PacingGapMet() || !interstitial.ad || !interstitial.ad->CanShow()) return false;
  interstitialPlacement = placement;
  LogAd("show", FormatInterstitial, placement);
  // Paused before the show call, so that the failure handler has a pause to end.
  BeginFullScreen();
  std::string message;
  if (!SdkCall("Interstitial show", [&] { interstitial.ad->Show(nullptr); }, &message)) OnInterstitialShowFailed(message);
  return true;
}

// Loading the next ad also destroys the one just shown, so the placement is logged and the game
// resumed first.
void AdsManager::OnInterstitialClosed() {
  LogAd("closed", FormatInterstitial, interstitialPlacement);
  EndFullScreen();
  LoadFullScreen(Slot::Interstitial);
}

void AdsManager::OnInterstitialShowFailed(const std::string& message) {
  Engine::Log::Warning("[Ads] Interstitial failed to show: " + message);
  LogAd("show_failed", FormatInterstitial, interstitialPlacement, &message);
  EndFullScreen();
  LoadFullScreen(Slot::Interstitial);
}

bool AdsManager::IsRewardedReady() const { return rewarded.ad && rewarded.ad->CanShow() && !fullScreenAdShowing; }

// On false, onFinished is dropped and won't be called. The pacing gap isn't checked, but closing
// this ad starts a new gap for the others.
bool AdsManager::ShowRewarded(std::function<void(bool earned)> onFinished, const std::string& placement) {
  if (!rewarded.ad || !rewarded.ad->CanShow() || fullScreenAdShowing) return false;
  // Cleared before showing, so a reward from an earlier ad can't count for this one.
  hub->rewardEarned.store(false);
  rewardedFinished = std::move(onFinished);
  rewardedPlacement = placement;
  LogAd("show", FormatRewarded, placement);
  BeginFullScreen();
  std::weak_ptr<CallbackHub> weak = hub;
  std::string message;
  const bool shown = SdkCall("Rewarded show", [&] {
    rewarded.ad->Show([weak] {
      // Stored straight into the hub's flag without the queue, so FinishRewarded sees a reward
      // that comes at any time before its queued action runs.
      if (const std::shared_ptr<CallbackHub> alive = weak.lock()) alive->rewardEarned.store(true);
    });
  }, &message);
  if (!shown) OnRewardedShowFailed(message);
  return true;
}

void AdsManager::OnRewardedClosed() {
  LogAd("closed", FormatRewarded, rewardedPlacement);
  FinishRewarded();
}

void AdsManager::OnRewardedShowFailed(const std::string& message) {
  Engine::Log::Warning("[Ads] Rewarded failed to show: " + message);
  LogAd("show_failed", FormatRewarded, rewardedPlacement, &message);
  // A failed show never pays out, even if the reward flag was set.
  hub->rewardEarned.store(false);
  FinishRewarded();
}

// The caller hears the result only after the game has resumed, from the next queued action.
void AdsManager::FinishRewarded() {
  EndFullScreen();
  RunOnMainThread([this] {
    const bool earned = hub->rewardEarned.load();
    if (earned) LogRewardEarned(rewardedPlacement);
    // Moved out and emptied before the call, so one result is delivered once and a callback set by
    // the handler isn't wiped afterwards.
    std::function<void(bool)> finished = std::move(rewardedFinished);
    rewardedFinished = nullptr;
    try {
      if (finished) finished(earned);
    } catch (const std::exception& e) {
      Engine::Log::Warning(std::string("[Ads] Rewarded result handler failed: ") + e.what());
    }
    // Comes after the handler and outside the try block, so a standard exception thrown there
    // doesn't stop the next load.
    LoadFullScreen(Slot::Rewarded);
  });
}

void AdsManager::SuppressAppOpenOnReturn() { suppressAppOpenUntilTicks = UtcNowTicks() + SuppressAppOpenTicks; }

// The decision is made on leaving, not on return. Leaving shortly after an ad click, or before the
// suppression time has passed, means no app-open ad. If the grace were 3 seconds, leaving 2
// seconds after a click would skip it.
void AdsManager::OnAppState(bool foreground, std::int64_t nowTicks) {
  if (!foreground) {
    const double secondsSinceClick = static_cast<double>(nowTicks - hub->lastAdClickTicks.load()) / TicksPerSecond;
    const std::int64_t suppressUntil = suppressAppOpenUntilTicks;
    // Suppression covers one departure only; the next one is judged without it.
    suppressAppOpenUntilTicks = 0;
    returningFromBackground = secondsSinceClick > AdClickGraceSeconds && nowTicks >= suppressUntil;
    return;
  }
  ShowBanner();
  if (!returningFromBackground) return;
  // Cleared before showing, so repeated foreground events without a departure between them don't
  // show a second ad.
  returningFromBackground = false;
  ShowAppOpen();
}

void AdsManager::ShowAppOpen() {
  if (!appOpen.ad || !AppOpenSwitchOn()) return;
  // An ad past its lifetime is replaced and nothing is shown on this return; the new one is ready
  // for a later one.
  if (UtcNowTicks() - appOpenLoadedAtTicks > AppOpenAdLifetimeTicks) {
    LoadFullScreen(Slot::AppOpen);
    return;
  }
  if (fullScreenAdShowing || !PacingGapMet() || !appOpen.ad->CanShow()) return;
  LogAd("show", FormatAppOpen, AppOpenPlacement);
  BeginFullScreen();
  std::string message;
  if (!SdkCall("App open show", [&] { appOpen.ad->Show(nullptr); }, &message)) OnAppOpenShowFailed(message);
}

void AdsManager::OnAppOpenClosed() {
  LogAd("closed", FormatAppOpen, AppOpenPlacement);
  EndFullScreen();
  LoadFullScreen(Slot::AppOpen);
}

void AdsManager::OnAppOpenShowFailed(const std::string& message) {
  Engine::Log::Warning("[Ads] App open failed to show: " + message);
  LogAd("show_failed", FormatAppOpen, AppOpenPlacement, &message);
  EndFullScreen();
  LoadFullScreen(Slot::AppOpen);
}

}  // namespace Ads
