#pragma once

#include <functional>
#include <string>

#include "UI/PopupState.h"
#include "engine/core/Component.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace Engine

namespace UI {

// The rewarded-offer popup: a countdown, a button to watch an advert and one to decline. The flow
// controller opens one copy after the player's death (placement "revive") and another before a
// match (placement "big_snake") and decides what watching or declining does. The countdown runs
// on unscaled time, so it keeps going while the game is frozen. Its `PopupFit` asks for the square
// banner under `placement` while it is open.
class ContinueOfferPanel : public Engine::Component, public PopupState {
 public:
  // Set in the scene; the optional ones may stay null.
  Engine::CanvasGroup* group = nullptr;
  Engine::Button* watchButton = nullptr;
  Engine::Button* noThanksButton = nullptr;
  Engine::Text* countdownLabel = nullptr;
  Engine::Image* countdownFill = nullptr;
  Engine::Text* revivesLeftLabel = nullptr;

  std::string placement = "revive";
  bool timed = true;

  void Awake() override;
  void Update() override;

  void Open(float seconds, int revivesLeft, std::function<void()> onWatch, std::function<void()> onDecline);
  void Hide();
  bool IsOpen() const override { return isOpen; }
  const std::string& Placement() const override { return placement; }
  bool WaitingForAd() const { return waitingForAd; }
  float SecondsLeft() const { return secondsLeft; }

  void Watch();
  void Decline(bool timedOut);

 private:
  void Refresh();

  float secondsLeft = 0.0f;
  float totalSeconds = 1.0f;
  bool waitingForAd = false;
  bool isOpen = false;
  std::function<void()> onWatch;
  std::function<void()> onDecline;
};

}  // namespace UI
