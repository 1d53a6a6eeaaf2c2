// The advertising events the manager reports.
#include "Ads/AdsManager.h"
#include "engine/core/Log.h"
#include "platform/ads/AdNetwork.h"

namespace Ads {

void AdsManager::LogAd(const char* action, const std::string& format, const std::string& placement, const std::string* error) {
  std::string line = std::string("[Ads] ad_") + action + " " + format + " " + placement;
  if (error) line += " error=" + *error;
  Engine::Log::Info(line);
}

void AdsManager::LogRewardEarned(const std::string& placement) { Engine::Log::Info("[Ads] ad_reward_earned " + placement); }

void AdsManager::TrackLoadFailure(const char* format, int attempts, const std::string& error) {
  if (attempts == 0) Engine::Log::Info(std::string("[Ads] ad_load_failed ") + format + " " + error);
}

void AdsManager::TrackPaid(const char* format, const Platform::AdValue& value, const std::string& source) {
  Engine::Log::Info(std::string("[Ads] ad_paid ") + format + " " + source + " " + std::to_string(value.valueMicros) + " " +
                    value.currencyCode + " " + Platform::PrecisionName(value.precision));
}

}  // namespace Ads
