#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Services/AnalyticsTracker.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Engine {
class CanvasScaler;
class RectTransform;
class Text;
}  // namespace Engine

namespace Core {

// A scene being built in the background; it replaces the running scene only once allowed.
class SceneLoad {
 public:
  virtual ~SceneLoad() = default;
  // 0..1; 0.9 means loaded and waiting for activation.
  virtual float Progress() const = 0;
  virtual void AllowActivation() = 0;
};

// What the loading sequence asks of the advert manager (the launch advert and consent). The
// adverts code provides it through `Bootstrapper::StartAdverts`; without it the advert steps are
// skipped as a missing service.
class LaunchAdverts {
 public:
  virtual ~LaunchAdverts() = default;
  virtual void SetBannersEnabled(bool enabled) = 0;
  virtual void SetMinSecondsBetweenFullScreenAds(float seconds) = 0;
  virtual float MinSecondsBetweenFullScreenAds() const = 0;
  virtual bool ConsentResolved() const = 0;
  virtual bool IsSdkReady() const = 0;
  virtual bool IsSplashInterstitialLoading() const = 0;
  virtual bool ShowSplashInterstitial() = 0;
  virtual bool FullScreenAdShowing() const = 0;
};

// The loading scene's component: shows the logo, a progress bar and a status line while it starts
// the services in a fixed order, each within its own time limit, loads the main scene in the
// background, gives the launch advert a bounded chance, and then lets the main scene replace the
// loading scene. All waits poll once per frame on the main thread and never block; times are real
// time, since a full-screen advert stops the game clock.
class Bootstrapper : public Engine::Component {
 public:
  static constexpr const char* LoadingSceneName = Services::AnalyticsTracker::LoadingSceneName;
  static constexpr const char* KeyLaunchCount = "launch_count";
  static constexpr float StepsShare = 0.9f;
  static constexpr float WaitingMax = 0.99f;

  std::string mainSceneName = "Main";
  Engine::RectTransform* progressFill = nullptr;
  Engine::Text* statusLabel = nullptr;
  Engine::Text* versionLabel = nullptr;
  Engine::CanvasScaler* scaler = nullptr;
  Engine::RectTransform* logo = nullptr;
  float portraitLogoScale = 0.78f;
  float minimumSeconds = 1.2f;
  float firebaseTimeout = 6.0f;
  float remoteConfigTimeout = 3.0f;
  float adsTimeout = 6.0f;
  float splashAdWaitSeconds = 10.0f;

  // Starts building the named scene with its activation held back; null when it cannot start.
  static inline std::function<std::unique_ptr<SceneLoad>(const std::string& sceneName)> LoadSceneAsync;
  // The advert manager, created on first use; null (or returning null): no adverts.
  static inline std::function<LaunchAdverts*()> StartAdverts;
  // Starts the game-services sign-in; null: no game services.
  static inline std::function<void()> StartGameServices;
  static inline std::string AppVersion = "1.0.0";

  // The launch counter counts once per process; tests start a new "process".
  static void ResetForTests() { launchCounted = false; }

  void Start() override;
  void Update() override;

  float ShownProgress() const { return shownProgress; }
  bool Finishing() const { return finishing; }
  bool HandedOver() const { return handedOver; }

 private:
  Engine::Routine Sequence();
  // The warning of a wait that its time limit ended.
  static void WarnIfUnfinished(bool done, float limit);
  void FitCanvas();
  void SetProgress(float progress);
  float SceneProgress() const;

  static inline bool launchCounted = false;

  double waitStartedAt = -1.0;
  double waitDuration = 0.0;
  bool finishing = false;
  bool handedOver = false;
  float servicesProgress = 0.0f;
  std::unique_ptr<SceneLoad> sceneLoad;
  float shownProgress = 0.0f;
  int lastWidth = 0, lastHeight = 0;
  int lastPercent = -1;
};

}  // namespace Core
