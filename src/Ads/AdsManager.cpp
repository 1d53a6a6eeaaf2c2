/*
 * Runs the manager's life cycle and brings SDK callbacks to the main thread. Awake claims
 * `Instance` and begins with consent; StartSdkIfAllowed starts the SDK once consent permits, and
 * OnSdkReady makes the first loads. Callbacks hold the hub weakly and post their work to its
 * queue, which Update drains. Queued work may use `this` because the manager itself drains the
 * queue.
 */
#include "Ads/AdsManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Ads/SdkCall.h"
#include "UI/OrientationController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "platform/ads/AdNetwork.h"
#include "platform/consent/ConsentSdk.h"

namespace Ads {

std::int64_t AdsManager::SystemUtcTicks() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  // Microseconds times 10 gives ticks of 100 ns, so one second is 10,000,000 ticks.
  return std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count() * (TicksPerSecond / 1'000'000);
}

AdsManager::AdsManager(Platform::AdNetwork& adNetwork, Platform::ConsentSdk& consentSdk)
    : network(adNetwork), consent(consentSdk) {
  squareRequests.reserve(8);
}

AdsManager::~AdsManager() {
  // Whatever happens to the object, late SDK callbacks must find nothing to call into.
  network.SetAppStateListener(nullptr);
  // Another manager may hold `Instance` by now, and its pointer must stay.
  if (Instance == this) Instance = nullptr;
}

void AdsManager::Awake() {
  if (Instance && Instance != this) {
    GetScene().Destroy(&GetGameObject());
    return;
  }
  Instance = this;
  std::weak_ptr<CallbackHub> weak = hub;
  network.SetAppStateListener([weak, this](bool foreground) {
    // Taken when the event happens, not when the queue is drained, which may be much later if
    // frames stop in the background.
    const std::int64_t now = UtcNowTicks();
    if (const std::shared_ptr<CallbackHub> alive = weak.lock())
      alive->queue.Post([this, foreground, now] { OnAppState(foreground, now); });
  });
  bannerPortrait = UI::OrientationController::IsPortraitLayout();
  layoutSubscription = UI::OrientationController::LayoutChanged.Subscribe([this] { OnLayoutChanged(); });
  GatherConsent();
}

void AdsManager::OnDestroy() {
  // A duplicate that Awake turned away subscribed to nothing and has nothing to undo.
  if (Instance != this) return;
  Instance = nullptr;
  UI::OrientationController::LayoutChanged.Unsubscribe(layoutSubscription);
  if (quitting) return;
  network.SetAppStateListener(nullptr);
  ReleaseAll();
}

void AdsManager::ReleaseAll() {
  for (BannerSlot* slot : {&banner, &square}) {
    // Destroy comes before the reset because the pointer is shared: dropping this reference alone
    // need not end the advert.
    if (slot->ad) slot->ad->Destroy();
    slot->ad.reset();
  }
  for (FullScreenSlot* slot : {&interstitial, &rewarded, &appOpen}) {
    if (slot->ad) slot->ad->Destroy();
    slot->ad.reset();
  }
  ReleaseSplash();
}

void AdsManager::Update() {
  // Drained first, so the steps below see what the callbacks reported since the last frame.
  hub->queue.Drain();
  RetryConsentIfNeeded();
  RetryDueLoads();
  UpdateBanners();
}

void AdsManager::RunOnMainThread(std::function<void()> action) { hub->queue.Post(std::move(action)); }

// An SDK click callback: the click time is noted on the SDK's thread at once, the rest is queued.
std::function<void()> AdsManager::NoteClickThen(std::function<void()> onMain) {
  std::weak_ptr<CallbackHub> weak = hub;
  return [weak, onMain = std::move(onMain)] {
    const std::shared_ptr<CallbackHub> alive = weak.lock();
    if (!alive) return;
    alive->lastAdClickTicks.store(UtcNowTicks());
    // Copied, not moved, so that the callback still works for a second click.
    alive->queue.Post(onMain);
  };
}

std::function<void(const Platform::AdValue&)> AdsManager::TrackPaidAs(const char* format, std::function<std::string()> sourceName) {
  std::weak_ptr<CallbackHub> weak = hub;
  return [weak, format, sourceName = std::move(sourceName)](const Platform::AdValue& value) {
    const std::shared_ptr<CallbackHub> alive = weak.lock();
    if (!alive) return;
    std::string source;
    // A source name that cannot be read must not lose the revenue report; it goes out with an
    // empty source.
    try {
      source = sourceName ? sourceName() : std::string();
    } catch (...) {
      source.clear();
    }
    // Runs after the callback has returned, so value and source are copied. `format` stays a bare
    // pointer and must be a string that lasts, such as the Format constants.
    alive->queue.Post([format, value, source] { TrackPaid(format, value, source); });
  };
}

double AdsManager::RealNow() const { return Engine::Time::RealtimeSinceStartup(); }

// The cap holds BackoffSeconds, which is 2 to the power of attempts, to 64 s: attempts 1 to 6 give
// 2, 4, 8, 16, 32 and 64.
int AdsManager::NextAttempts(int attempts) { return std::min(attempts + 1, 6); }

double AdsManager::BackoffSeconds(int attempts) { return std::ldexp(1.0, attempts); }

void AdsManager::RetryDueLoads() {
  const double now = RealNow();
  // A negative time means no retry is planned. The time is cleared before the load starts, so each
  // planned retry fires once and the load is free to plan another.
  const auto due = [now](double& retryAt) {
    if (retryAt < 0 || now < retryAt) return false;
    retryAt = -1.0;
    return true;
  };
  if (due(interstitial.retryAt)) LoadFullScreen(Slot::Interstitial);
  if (due(rewarded.retryAt)) LoadFullScreen(Slot::Rewarded);
  if (due(appOpen.retryAt)) LoadFullScreen(Slot::AppOpen);
  if (due(banner.retryAt)) LoadBanner();
  if (due(square.retryAt)) LoadSquareBanner();
}

void AdsManager::StartSdkIfAllowed() {
  bool allowed = false;
  // A failed consent check counts as a refusal. `sdkStarted` then stays false, so a later call can
  // try again.
  if (sdkStarted || !SdkCall("Consent check", [&] { allowed = consent.CanRequestAds(); }) || !allowed) return;
  sdkStarted = true;
  std::weak_ptr<CallbackHub> weak = hub;
  SdkCall("Ad SDK start", [&] {
    network.Initialize([weak, this] {
      if (const std::shared_ptr<CallbackHub> alive = weak.lock()) alive->queue.Post([this] { OnSdkReady(); });
    });
  });
}

void AdsManager::OnSdkReady() {
  // Set before the loads, so whatever they reach already sees the SDK as ready.
  sdkReady = true;
  LoadSplash();
  LoadBanner();
  LoadSquareBanner();
  LoadFullScreen(Slot::Interstitial);
  LoadFullScreen(Slot::Rewarded);
  LoadFullScreen(Slot::AppOpen);
}

}  // namespace Ads
