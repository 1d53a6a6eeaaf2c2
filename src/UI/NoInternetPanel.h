#pragma once

#include <functional>
#include <memory>
#include <string>

#include "UI/PopupState.h"
#include "engine/core/Component.h"

namespace Engine {
class Button;
class CanvasGroup;
}  // namespace Engine

namespace Platform {
class ConnectivityWatcher;
}

namespace UI {

// Watches the connection all the time the scene runs and, while the device is offline, covers
// the screen with a blocking panel that holds the game still until the connection is back or the
// player's retry succeeds. Offline means the device reports no network at all, or two probes of
// the connectivity check in a row failed. The remote switch "no_internet_popup" turns the panel
// off. The checks run on the watcher's threads; a frame only reads what they found. Without a
// watcher nothing is checked and the panel stays closed.
class NoInternetPanel : public Engine::Component, public PopupState {
 public:
  static constexpr int FailuresBeforeOffline = 2;
  static constexpr float OpenCheckInterval = 1.5f;  // probes while the panel is up, unscaled seconds

  // Read by the flow: the back key and the start-up permission prompt wait while it is open.
  static bool AnyOpen() { return isOpen; }
  static void ResetStatics() { isOpen = false; }

  // Set in the scene.
  Engine::CanvasGroup* group = nullptr;
  Engine::Button* retryButton = nullptr;
  std::shared_ptr<Platform::ConnectivityWatcher> watcher;
  bool defaultEnabled = true;
  float checkInterval = 5.0f;  // between probes while closed, unscaled seconds

  void Awake() override;
  void Update() override;
  void OnDisable() override { StandDown(); }
  void OnDestroy() override { StandDown(); }

  // The player's retry: a fresh look at the device's network and, if it has one, a probe at once.
  void Retry();
  int Failures() const { return failures; }

  // This panel showing; it never carries the square banner.
  bool IsOpen() const override { return opened; }
  const std::string& Placement() const override { return noPlacement; }

 private:
  bool Enabled();
  void TakeProbeResult();
  void Open();
  void Close();
  void Show(bool visible);
  // Closed and the game given back, as far as no advert holds it.
  void StandDown();
  // Holds the game still while the panel is up: time scale 0 and audio paused, remembering what
  // was there the first time. A pause someone else lifts meanwhile is taken over.
  void HoldGame();
  // Gives back what `HoldGame` took, unless a full-screen advert holds the game now: then it waits
  // for the advert to give its own pause back first.
  void ReleaseGame();

  static inline bool isOpen = false;
  static inline const std::string noPlacement;
  bool opened = false;  // this panel is the one showing
  int failures = 0;
  bool checking = false;
  float nextCheckAt = 0.0f;
  float timeScaleBefore = 1.0f;
  bool audioPausedBefore = false;
  bool pausedGame = false;
  bool enabledCached = true;
  float enabledReadAt = -10.0f;
};

}  // namespace UI
