/*
 * Drives the loading screen with two cooperating parts: a routine that walks through the start-up
 * steps, and a per-frame update that moves the progress bar. Start launches the routine, which
 * records how far it is in servicesProgress, waitStartedAt and finishing; Update turns these into
 * a target and moves shownProgress towards it. The dependency also runs the other way, because the
 * routine waits for shownProgress to reach 0.895 and later 0.999. The component must therefore
 * keep receiving updates, or the main scene is never activated.
 */
#include "Core/Bootstrapper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Services/AnalyticsTracker.h"
#include "Services/FirebaseService.h"
#include "UI/OrientationController.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Core {
namespace {

using Services::FirebaseService;

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

double Now() { return Engine::Time::RealtimeSinceStartup(); }

// The %g format drops trailing zeros, so 6.0f reads "6" in the warning and 2.5f reads "2.5".
std::string Seconds(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
  return text;
}

}  // namespace

// The scene sets the fields after creating the component, so what Awake would do waits for Start.
void Bootstrapper::Start() {
  if (versionLabel) versionLabel->SetText("v" + AppVersion);
  FitCanvas();
  SetProgress(0.0f);
  GetScene().Routines().Start(Sequence());
}

void Bootstrapper::WarnIfUnfinished(bool done, float limit) {
  if (done) return;
  Engine::Log::Warning("[Loading] A start-up step took longer than " + Seconds(limit) + " s; continuing without waiting.");
}

Engine::Routine Bootstrapper::Sequence() {
  const double startedAt = Now();
  if (!launchCounted) {
    launchCounted = true;
    Engine::PlayerPrefs::SetInt(KeyLaunchCount, Engine::PlayerPrefs::GetInt(KeyLaunchCount, 0) + 1);
    Engine::PlayerPrefs::Save();
  }
  if (statusLabel) statusLabel->SetText("Loading...");
  // The label has just been given text without a percentage, so forgetting the last value makes
  // the next SetProgress write the number even if it has not changed.
  lastPercent = -1;
  Engine::Application::SetTargetFrameRate(60);
  UI::OrientationController::ApplyDeviceOrientation();
  co_await Engine::NextFrame();

  FitCanvas();
  if (LoadSceneAsync) sceneLoad = LoadSceneAsync(mainSceneName);
  // With no scene to hand over to, the routine ends before any service is started, and handedOver
  // stays false.
  if (!sceneLoad) {
    Engine::Log::Warning("[Loading] The scene \"" + mainSceneName + "\" could not be loaded.");
    co_return;
  }
  servicesProgress = 0.1f;
  // Each wait polls with [&]: the locals live in the routine's frame for as long as it waits.
  const Services::ServiceTask<bool> started = FirebaseService::InitializeAsync();
  double deadline = Now() + firebaseTimeout;
  co_await Engine::Until([&] { return started.IsDone() || Now() >= deadline; });
  WarnIfUnfinished(started.IsDone(), firebaseTimeout);

  servicesProgress = 0.3f;
  Services::ServiceTask<Services::Nothing> fetched;
  // Readiness is asked afresh instead of being taken from the wait above, since that wait may have
  // ended on its time limit. The deadline variable is reused, so each step must set it again
  // before it waits.
  if (FirebaseService::IsReady()) {
    fetched = FirebaseService::FetchRemoteConfigAsync();
    deadline = Now() + remoteConfigTimeout;
    co_await Engine::Until([&] { return fetched.IsDone() || Now() >= deadline; });
    WarnIfUnfinished(fetched.IsDone(), remoteConfigTimeout);
    UI::OrientationController::SaveStartingModeForNewPlayer();
    UI::OrientationController::ApplyDeviceOrientation();
    FirebaseService::StartMessaging();
    FirebaseService::LogEvent("loading_start");
    FirebaseService::LogScreenView("loading");
  }

  Services::AnalyticsTracker::Ensure(GetScene());
  servicesProgress = 0.5f;

  LaunchAdverts* adverts = StartAdverts ? StartAdverts() : nullptr;
  if (adverts) {
    adverts->SetBannersEnabled(false);
    adverts->SetMinSecondsBetweenFullScreenAds(
        FirebaseService::GetFloat(FirebaseService::KeyMinSecondsBetweenAds, adverts->MinSecondsBetweenFullScreenAds()));
    deadline = Now() + adsTimeout;
    co_await Engine::Until([&] { return adverts->ConsentResolved() || adverts->IsSdkReady() || Now() >= deadline; });
    WarnIfUnfinished(adverts->ConsentResolved() || adverts->IsSdkReady(), adsTimeout);
  }

  servicesProgress = 0.85f;
  if (StartGameServices) StartGameServices();
  servicesProgress = 1.0f;

  // With the scene at 0.9 and the services at 1, Update aims for (0.5 + 0.5) * 0.9 = 0.9. The bar
  // is compared with 0.895, slightly lower, so that float rounding cannot hold the routine here.
  co_await Engine::Until([&] {
    return sceneLoad->Progress() >= 0.9f && Now() - startedAt >= minimumSeconds && shownProgress >= 0.895f;
  });

  // The allowance counts from the start of the sequence, not from this point: with 10 s allowed
  // and 7 s already used, at most 3 s of waiting remain.
  const float wait = std::clamp(FirebaseService::GetFloat(FirebaseService::KeySplashAdWaitSeconds, splashAdWaitSeconds), 0.0f, 60.0f);
  const double waitUntil = startedAt + wait;
  if (adverts && adverts->IsSplashInterstitialLoading() && Now() < waitUntil) {
    // A start time of zero or more switches Update to its waiting curve.
    waitStartedAt = Now();
    waitDuration = waitUntil - waitStartedAt;
    co_await Engine::Until([&] { return !adverts->IsSplashInterstitialLoading() || Now() >= waitUntil; });
  }

  // Update now heads for 1.0 at 2.5 per second, so a bar at 0.9 needs about 0.04 s to fill.
  finishing = true;
  co_await Engine::Until([&] { return shownProgress >= 0.999f; });

  if (adverts && adverts->ShowSplashInterstitial() && adverts->FullScreenAdShowing()) {
    co_await Engine::Until([&] { return !adverts->FullScreenAdShowing(); });
  }

  FirebaseService::LogEvent("loading_complete", {FirebaseService::Real("seconds", Now() - startedAt)});
  if (adverts) adverts->SetBannersEnabled(true);
  // Set before activation, because activation lets the main scene replace the one this component
  // lives in.
  handedOver = true;
  sceneLoad->AllowActivation();
}

// Loading stops at 0.9 until activation is allowed, so dividing by 0.9 stretches it to the full
// range: 0.45 becomes 0.5.
float Bootstrapper::SceneProgress() const { return sceneLoad ? Clamp01(sceneLoad->Progress() / 0.9f) : 0.0f; }

void Bootstrapper::Update() {
  float target = 0.0f;
  float speed = 1.5f;
  if (finishing) {
    target = 1.0f;
    speed = 2.5f;
  } else if (waitStartedAt >= 0.0) {
    const float b = waitDuration > 0.0 ? Clamp01(static_cast<float>((Now() - waitStartedAt) / waitDuration)) : 1.0f;
    // An ease-out curve from 0.9 to 0.99 that slows as the wait runs out: halfway through, b = 0.5
    // gives 0.9 + 0.09 * 0.75 = 0.9675.
    target = StepsShare + (WaitingMax - StepsShare) * (1.0f - (1.0f - b) * (1.0f - b));
  } else {
    target = (SceneProgress() * 0.5f + servicesProgress * 0.5f) * StepsShare;
  }
  // The target never falls below what is already shown, so the bar cannot move backwards when the
  // phase changes.
  target = std::max(target, shownProgress);
  shownProgress = std::min(target, shownProgress + speed * Engine::Time::UnscaledDeltaTime());
  SetProgress(shownProgress);
  if (Engine::Screen::Width() != lastWidth || Engine::Screen::Height() != lastHeight) FitCanvas();
}

void Bootstrapper::FitCanvas() {
  lastWidth = Engine::Screen::Width();
  lastHeight = Engine::Screen::Height();
  // A square screen counts as landscape.
  const bool portrait = lastWidth < lastHeight;
  if (scaler) {
    scaler->ReferenceResolution = portrait ? Engine::Vector2{600.0f, 800.0f} : Engine::Vector2{800.0f, 600.0f};
    scaler->MatchWidthOrHeight = portrait ? 0.0f : 1.0f;
  }
  if (logo) {
    const float scale = portrait ? portraitLogoScale : 1.0f;
    logo->GetTransform().SetLocalScale({scale, scale, 1.0f});
  }
}

void Bootstrapper::SetProgress(float progress) {
  const float p = Clamp01(progress);
  if (progressFill) progressFill->AnchorMax.x = p;
  // Rounding down keeps "100%" for a full bar: 0.996 still shows 99.
  const int percent = static_cast<int>(std::floor(p * 100.0f));
  if (statusLabel && percent != lastPercent) statusLabel->SetText("Loading... " + std::to_string(percent) + "%");
  lastPercent = percent;
}

}  // namespace Core
