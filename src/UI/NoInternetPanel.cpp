/*
 * Turns probe results into a failure count and lets that count decide whether the panel is up.
 * Each update collects a finished probe, starts the next one when it is due, then opens, holds or
 * closes the panel. `opened` says that the panel shows, while `pausedGame` says that the time
 * scale and audio are still to be given back, so the release can come frames after the close.
 */
#include "UI/NoInternetPanel.h"

#include <algorithm>

#include "Ads/AdsManager.h"
#include "Services/AnalyticsTracker.h"
#include "Services/FirebaseService.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "platform/http/ConnectivityWatcher.h"

namespace UI {
namespace {

using Engine::Time;
using Services::FirebaseService;

bool FullScreenAdShowing() { return Ads::AdsManager::Instance && Ads::AdsManager::Instance->IsFullScreenAdShowing(); }

}  // namespace

void NoInternetPanel::Awake() {
  if (retryButton) retryButton->OnClick.AddListener([this] { Retry(); });
  Show(false);
}

void NoInternetPanel::Update() {
  // A close that waited for a full-screen advert finishes once the advert has given its pause back.
  if (pausedGame && !opened) ReleaseGame();
  if (!watcher) return;
  TakeProbeResult();
  if (Enabled()) {
    if (watcher->NoNetwork()) {
      // Without a network no probe is needed. Once the network returns, the count stays at the
      // limit until a probe succeeds, `Retry` lowers it or the switch is off.
      failures = FailuresBeforeOffline;
    } else if (!checking && Time::UnscaledTime() >= nextCheckAt) {
      checking = watcher->StartProbe();
    }
    if (failures >= FailuresBeforeOffline) {
      if (opened) HoldGame();
      else Open();
      return;
    }
  } else {
    failures = 0;
  }
  if (opened) Close();
}

void NoInternetPanel::StandDown() {
  if (opened) Close();
  else ReleaseGame();
}

void NoInternetPanel::Retry() {
  FirebaseService::LogEvent("no_internet", {FirebaseService::Text("action", "retry")});
  if (!watcher || watcher->ReadNoNetworkNow()) return;
  nextCheckAt = 0.0f;
  // Lowering 2 to 1 lets the next `Update` close the panel if the device has a network, while a
  // single failed probe is enough to open it again.
  failures = std::min(failures, FailuresBeforeOffline - 1);
}

bool NoInternetPanel::Enabled() {
  const float now = Time::UnscaledTime();
  // Reads the switch at most once a second; the start value of -10 makes the first call read it.
  if (now - enabledReadAt >= 1.0f) {
    enabledCached = FirebaseService::GetBool(FirebaseService::KeyNoInternetPopup, defaultEnabled);
    enabledReadAt = now;
  }
  return enabledCached;
}

void NoInternetPanel::TakeProbeResult() {
  if (!checking) return;
  const std::optional<bool> online = watcher->TakeProbeResult();
  if (!online) return;
  failures = *online ? 0 : std::min(failures + 1, FailuresBeforeOffline);
  // A failure that takes the panel up already counts as open: the next probe is the quick one.
  const bool open = opened || failures >= FailuresBeforeOffline;
  nextCheckAt = Time::UnscaledTime() + (open ? OpenCheckInterval : checkInterval);
  checking = false;
}

void NoInternetPanel::Open() {
  // `opened` stays false while an advert shows, so `Update` tries again each frame that the count
  // is at the limit.
  if (FullScreenAdShowing()) return;
  opened = isOpen = true;
  GetGameObject().SetAsLastSibling();
  Show(true);
  HoldGame();
  Engine::Log::Info("[NoInternet] Offline: the game waits behind the panel");
  FirebaseService::LogEvent("no_internet", {FirebaseService::Text("action", "popup_shown"),
                                            FirebaseService::Text("screen", Services::AnalyticsTracker::CurrentScreen())});
}

void NoInternetPanel::Close() {
  opened = isOpen = false;
  Engine::Log::Info("[NoInternet] Back online");
  Show(false);
  ReleaseGame();
}

void NoInternetPanel::Show(bool visible) {
  if (!group) return;
  group->Alpha = visible ? 1.0f : 0.0f;
  group->Interactable = group->BlocksRaycasts = visible;
}

void NoInternetPanel::HoldGame() {
  // A time scale already at 0 is someone else's pause and is not recorded; if it rises while the
  // panel is up, a later call takes over from there.
  if (Time::TimeScale() > 0.0f) {
    if (!pausedGame) {
      timeScaleBefore = Time::TimeScale();
      audioPausedBefore = Engine::Audio::IsPaused();
      pausedGame = true;
    }
    Time::SetTimeScale(0.0f);
  }
  if (pausedGame && !Engine::Audio::IsPaused()) Engine::Audio::SetPaused(true);
}

void NoInternetPanel::ReleaseGame() {
  if (!pausedGame || FullScreenAdShowing()) return;
  pausedGame = false;
  // A time scale other than 0 was set by someone else in the meantime, so it is kept.
  if (Time::TimeScale() == 0.0f) Time::SetTimeScale(timeScaleBefore);
  if (!audioPausedBefore) Engine::Audio::SetPaused(false);
}

}  // namespace UI
