// The advertising events the manager reports.
#include "Ads/AdsManager.h"
#include "Services/FirebaseService.h"
#include "platform/ads/AdNetwork.h"

namespace Ads {

void AdsManager::LogAd(const char* action, const std::string& format, const std::string& placement, const std::string* error) {
  if (error) Services::FirebaseService::LogAd(action, format, placement, *error);
  else Services::FirebaseService::LogAd(action, format, placement);
}

void AdsManager::LogRewardEarned(const std::string& placement) {
  Services::FirebaseService::LogEvent("ad_reward_earned", {Services::FirebaseService::Text("placement", placement)});
}

// "ad_load_failed" once per run of failures: only when the failing load was the first attempt.
void AdsManager::TrackLoadFailure(const char* format, int attempts, const std::string& error) {
  if (attempts == 0) Services::FirebaseService::LogAdLoadFailed(format, error);
}

void AdsManager::TrackPaid(const char* format, const Platform::AdValue& value, const std::string& source) {
  Services::FirebaseService::LogAdPaid(format, source, value.valueMicros, value.currencyCode, Platform::PrecisionName(value.precision));
}

}  // namespace Ads
