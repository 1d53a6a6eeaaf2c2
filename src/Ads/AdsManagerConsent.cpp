// The consent check of every launch: asked at creation, retried while the answer is undetermined,
// and the ad SDK started as soon as the consent SDK allows requests.
#include <algorithm>

#include "Ads/AdsManager.h"
#include "Ads/SdkCall.h"
#include "Core/GameFlowController.h"
#include "Services/FirebaseService.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/consent/ConsentSdk.h"

namespace Ads {

// Starts one round: info update, then the form if one is required, then OnConsentFormDone.
// consentUpdating stays true until the round ends, which keeps RetryConsentIfNeeded from starting
// a second.
void AdsManager::GatherConsent() {
  consentUpdating = true;
  std::weak_ptr<CallbackHub> weak = hub;
  std::string message;
  const bool asked = SdkCall("Consent info update", [&] {
    consent.RequestInfoUpdate([weak, this](std::optional<std::string> error) {
      if (const std::shared_ptr<CallbackHub> alive = weak.lock())
        alive->queue.Post([this, error] { OnConsentInfoUpdated(error); });
    });
  }, &message);
  // A request that could not be made takes the same error path as a failed one. The text is passed
  // as an optional with a value, so even an empty message counts as an error.
  if (!asked) RunOnMainThread([this, message] { OnConsentInfoUpdated(message); });
  // Run without waiting for the reply, so a status the consent SDK already knows can be shared and
  // can start the ads now.
  ShareConsent();
  StartSdkIfAllowed();
}

// An error ends the round here and still marks consent as resolved, so whatever waits for that
// flag isn't held up by a failed update. On success the round stays open until the form is done.
void AdsManager::OnConsentInfoUpdated(const std::optional<std::string>& error) {
  if (error) {
    Engine::Log::Warning("[Ads] Consent info update failed: " + *error);
    consentUpdating = false;
    consentResolved = true;
    ShareConsent();
    StartSdkIfAllowed();
    return;
  }
  std::weak_ptr<CallbackHub> weak = hub;
  std::string message;
  const bool shown = SdkCall("Consent form", [&] {
    consent.LoadAndShowFormIfRequired([weak, this](std::optional<std::string> formError) {
      if (const std::shared_ptr<CallbackHub> alive = weak.lock())
        alive->queue.Post([this, formError] { OnConsentFormDone(formError); });
    });
  }, &message);
  if (!shown) OnConsentFormDone(message);
}

void AdsManager::OnConsentFormDone(const std::optional<std::string>& error) {
  if (error) Engine::Log::Warning("[Ads] Consent form failed: " + *error);
  consentUpdating = false;
  consentResolved = true;
  ShareConsent();
  StartSdkIfAllowed();
}

// Unknown, or a status that can't be read, passes nothing on and leaves the earlier setting in
// place. Required gives true just as Obtained does, so true doesn't mean that the player has
// answered.
void AdsManager::ShareConsent() {
  Platform::ConsentSdk::Status status = Platform::ConsentSdk::Status::Unknown;
  if (!SdkCall("Consent status", [&] { status = consent.GetStatus(); })) return;
  switch (status) {
    case Platform::ConsentSdk::Status::Required:
    case Platform::ConsentSdk::Status::Obtained:
      Services::FirebaseService::ApplyAdConsent(true);
      break;
    case Platform::ConsentSdk::Status::NotRequired:
      Services::FirebaseService::ApplyAdConsent(false);
      break;
    case Platform::ConsentSdk::Status::Unknown:
      break;
  }
}

// Meant to be called repeatedly until the SDK has started. While a game is being played it returns
// without moving the retry time, so an overdue check runs on the first call after play.
void AdsManager::RetryConsentIfNeeded() {
  if (sdkStarted || consentUpdating) return;
  const float now = Engine::Time::UnscaledTime();
  if (now < nextConsentRetryAt || Core::GameFlowController::State() == Core::GameState::Playing) return;
  // With no reachability function set, the device counts as online.
  const bool online = !IsInternetReachable || IsInternetReachable();
  if (online && consent.GetStatus() == Platform::ConsentSdk::Status::Unknown) {
    // The current delay is used before it is doubled: starting from 10 seconds, the waits would be
    // 10, 20, 40 and so on up to the maximum. Offline, or with a known status, the fixed wait
    // below applies and the delay doesn't grow.
    nextConsentRetryAt = now + consentRetryDelay;
    consentRetryDelay = std::min(2.0f * consentRetryDelay, MaxConsentRetrySeconds);
    Engine::Log::Info("[Ads] Ads not started yet; checking consent again.");
    GatherConsent();
    return;
  }
  nextConsentRetryAt = now + ConsentRetrySeconds;
}

void AdsManager::ShowPrivacyOptions() {
  std::weak_ptr<CallbackHub> weak = hub;
  // A form that could not be shown leaves the answer as it was: the warning is all there is to do.
  SdkCall("Privacy options", [&] {
    consent.ShowPrivacyOptionsForm([weak, this](std::optional<std::string> error) {
      if (const std::shared_ptr<CallbackHub> alive = weak.lock())
        alive->queue.Post([this, error] {
          if (error) Engine::Log::Warning("[Ads] Privacy options failed: " + *error);
          ShareConsent();
          StartSdkIfAllowed();
        });
    });
  });
}

// An unreadable status counts as not required, so no privacy entry is offered on a failure.
bool AdsManager::PrivacyOptionsRequired() const {
  Platform::ConsentSdk::Status status = Platform::ConsentSdk::Status::Unknown;
  if (!SdkCall("Consent status", [&] { status = consent.GetStatus(); })) return false;
  return status == Platform::ConsentSdk::Status::Required || status == Platform::ConsentSdk::Status::Obtained;
}

}  // namespace Ads
