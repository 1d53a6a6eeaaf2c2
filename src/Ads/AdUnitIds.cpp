/*
 * Resolves the ad unit id for each format. The public getters differ only in the member and the
 * two built-in ids they hand to Pick, which chooses test or live, reads the matching remote JSON
 * and falls back to the built-in id. Nothing is cached, so a changed remote value counts from the
 * next call.
 */
#include "Ads/AdUnitIds.h"

#include <nlohmann/json.hpp>

#include "Services/FirebaseService.h"
#include "engine/core/Log.h"

namespace Ads {
namespace {

constexpr std::string_view IdPrefix = "ca-app-pub-";

// Returns a view into `text`, which must outlive it; text of blanks alone gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n\f\v";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A missing name or a value that is not a string leaves the member as it was. The type check
// matters: get<std::string>() throws on a number, and the caller's try block covers only the
// parsing.
void Overlay(const nlohmann::json& object, const char* name, std::string& member) {
  const auto found = object.find(name);
  if (found != object.end() && found->is_string()) member = found->get<std::string>();
}

}  // namespace

bool AdUnitIds::UseTestAds() {
#ifndef NDEBUG
  return true;
#else
  // The default is true, so without a remote value a release build uses live ads.
  return !Services::FirebaseService::GetBool(KeyAdsLive, true);
#endif
}

bool AdUnitIds::ParseRemoteIds(const std::string& text, RemoteIds& ids, std::string& error) {
  // Cleared first, so a failed parse leaves no ids from an earlier call.
  ids = {};
  nlohmann::json object;
  try {
    object = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return false;
  }
  if (!object.is_object()) {
    error = "not a JSON object";
    return false;
  }
  Overlay(object, "banner", ids.banner);
  Overlay(object, "interstitial", ids.interstitial);
  Overlay(object, "rewarded", ids.rewarded);
  Overlay(object, "app_open", ids.app_open);
  Overlay(object, "splash_interstitial", ids.splash_interstitial);
  Overlay(object, "splash_app_open", ids.splash_app_open);
  Overlay(object, "square_banner", ids.square_banner);
  return true;
}

std::string AdUnitIds::Pick(std::string RemoteIds::*member, const char* test, const char* live) {
  const bool useTest = UseTestAds();
  const char* key = useTest ? KeyTestAdUnitIds : KeyAdUnitIds;
  const std::string text = Services::FirebaseService::GetString(key, "");
  RemoteIds ids;
  std::string error;
  // An empty text means that nothing was configured, so it is passed over without a warning.
  if (!text.empty() && !ParseRemoteIds(text, ids, error))
    Engine::Log::Warning(std::string("[Ads] ") + key + " is not valid JSON, built-in IDs used: " + error);
  const std::string_view remote = TrimBlanks(ids.*member);
  // A remote id is taken only with the expected prefix; an empty, missing or differently formed
  // one gives the built-in id. The result is copied because `remote` points into the local `ids`.
  if (remote.substr(0, IdPrefix.size()) == IdPrefix) return std::string(remote);
  return useTest ? test : live;
}

std::string AdUnitIds::Banner() { return Pick(&RemoteIds::banner, TestBanner, LiveBanner); }
std::string AdUnitIds::Interstitial() { return Pick(&RemoteIds::interstitial, TestInterstitial, LiveInterstitial); }
std::string AdUnitIds::Rewarded() { return Pick(&RemoteIds::rewarded, TestRewarded, LiveRewarded); }
std::string AdUnitIds::AppOpen() { return Pick(&RemoteIds::app_open, TestAppOpen, LiveAppOpen); }
std::string AdUnitIds::SplashInterstitial() {
  return Pick(&RemoteIds::splash_interstitial, TestSplashInterstitial, LiveSplashInterstitial);
}
std::string AdUnitIds::SplashAppOpen() { return Pick(&RemoteIds::splash_app_open, TestSplashAppOpen, LiveSplashAppOpen); }
std::string AdUnitIds::SquareBanner() { return Pick(&RemoteIds::square_banner, TestSquareBanner, LiveSquareBanner); }

}  // namespace Ads
