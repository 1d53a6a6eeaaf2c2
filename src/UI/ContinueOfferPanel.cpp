/*
 * Runs a timed offer that ends by watching an advert, declining or running out of time. Open
 * stores the two callbacks and starts the countdown, and Update counts down and declines at zero.
 * Watch stops the clock but leaves the popup open until Hide or Decline closes it, while Decline
 * hides it before calling back.
 */
#include "UI/ContinueOfferPanel.h"

#include <algorithm>
#include <cmath>

#include "Services/FirebaseService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace UI {

void ContinueOfferPanel::Awake() {
  if (watchButton) watchButton->OnClick.AddListener([this] { Watch(); });
  if (noThanksButton) noThanksButton->OnClick.AddListener([this] { Decline(false); });
}

void ContinueOfferPanel::Open(float seconds, int revivesLeft, std::function<void()> watch, std::function<void()> decline) {
  if (revivesLeftLabel) revivesLeftLabel->SetText(revivesLeft == 1 ? "Last revive!" : "Revives left: " + std::to_string(revivesLeft));
  onWatch = std::move(watch);
  onDecline = std::move(decline);
  waitingForAd = false;
  isOpen = true;
  // Keeps totalSeconds above zero, since Refresh divides by it.
  seconds = std::max(seconds, 0.1f);
  secondsLeft = totalSeconds = seconds;
  GetGameObject().SetActive(true);
  if (group) {
    group->Alpha = 1.0f;
    group->Interactable = true;
    group->BlocksRaycasts = true;
  }
  Refresh();
  Services::FirebaseService::LogAdOffer(placement, "shown");
}

void ContinueOfferPanel::Update() {
  // An accepted offer can no longer time out while the advert is awaited.
  if (!isOpen || waitingForAd || !timed) return;
  secondsLeft -= Engine::Time::UnscaledDeltaTime();
  Refresh();
  if (secondsLeft <= 0.0f) Decline(true);
}

void ContinueOfferPanel::Refresh() {
  // Rounds up, so 2.3 seconds left shows 3, and 0 appears only once the time is up.
  if (countdownLabel) countdownLabel->SetText(std::to_string(static_cast<int>(std::ceil(std::max(secondsLeft, 0.0f)))));
  if (countdownFill) countdownFill->FillAmount = std::clamp(secondsLeft / totalSeconds, 0.0f, 1.0f);
}

void ContinueOfferPanel::Watch() {
  // Keeps a second press from logging and starting the advert again.
  if (!isOpen || waitingForAd) return;
  waitingForAd = true;
  // The popup stays up and keeps the touches, but its buttons are done.
  if (group) group->Interactable = false;
  Services::FirebaseService::LogAdOffer(placement, "accepted");
  if (onWatch) onWatch();
}

void ContinueOfferPanel::Decline(bool timedOut) {
  if (!isOpen) return;
  Services::FirebaseService::LogAdOffer(placement, timedOut ? "timeout" : "declined");
  // Hidden before the callback runs; hiding afterwards would close an offer the callback had just
  // opened. It also clears isOpen, so a repeated Decline does nothing.
  Hide();
  // Copied first: the callback may open this panel again with new callbacks.
  const std::function<void()> declined = onDecline;
  if (declined) declined();
}

void ContinueOfferPanel::Hide() {
  isOpen = false;
  waitingForAd = false;
  if (group) {
    group->Alpha = 0.0f;
    group->Interactable = false;
    group->BlocksRaycasts = false;
  }
  GetGameObject().SetActive(false);
}

}  // namespace UI
