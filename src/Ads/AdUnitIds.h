#pragma once

#include <string>
#include <string_view>

namespace Ads {

// Which ad unit each advert format requests: the publisher's production units, the network's
// sample units for testing, or ids sent in remote configuration. Chosen again on every call
// (a load asks only when it starts), on the main thread.
class AdUnitIds {
 public:
  static constexpr const char* KeyAdsLive = "ads_live";
  static constexpr const char* KeyAdUnitIds = "ad_unit_ids";
  static constexpr const char* KeyTestAdUnitIds = "test_ad_unit_ids";

  static constexpr const char* AndroidAppId = "ca-app-pub-4417092735501863~6203118845";

  static constexpr const char* LiveBanner = "ca-app-pub-4417092735501863/2841730951";
  static constexpr const char* LiveInterstitial = "ca-app-pub-4417092735501863/5093266412";
  static constexpr const char* LiveRewarded = "ca-app-pub-4417092735501863/7316480297";
  static constexpr const char* LiveAppOpen = "ca-app-pub-4417092735501863/1962005738";
  static constexpr const char* LiveSplashInterstitial = "ca-app-pub-4417092735501863/8847321160";
  static constexpr const char* LiveSplashAppOpen = "ca-app-pub-4417092735501863/4470951823";
  static constexpr const char* LiveSquareBanner = "ca-app-pub-4417092735501863/3380214769";

  static constexpr const char* TestBanner = "ca-app-pub-3000000000000000/1000000001";
  static constexpr const char* TestInterstitial = "ca-app-pub-3000000000000000/1000000002";
  static constexpr const char* TestRewarded = "ca-app-pub-3000000000000000/1000000003";
  static constexpr const char* TestAppOpen = "ca-app-pub-3000000000000000/1000000004";
  static constexpr const char* TestSplashInterstitial = TestInterstitial;
  static constexpr const char* TestSplashAppOpen = TestAppOpen;
  static constexpr const char* TestSquareBanner = TestBanner;

  // Remote overrides, one member per format; empty = none.
  struct RemoteIds {
    std::string banner;
    std::string interstitial;
    std::string rewarded;
    std::string app_open;
    std::string splash_interstitial;
    std::string splash_app_open;
    std::string square_banner;
  };

  AdUnitIds() = delete;

  // A debug build, or "ads_live" switched off remotely.
  static bool UseTestAds();

  static std::string Banner();
  static std::string Interstitial();
  static std::string Rewarded();
  static std::string AppOpen();
  static std::string SplashInterstitial();
  static std::string SplashAppOpen();
  static std::string SquareBanner();

  // The remote JSON text laid over all-empty members; false (members all empty, `error` set) when
  // it is not a JSON object.
  static bool ParseRemoteIds(const std::string& text, RemoteIds& ids, std::string& error);

 private:
  static std::string Pick(std::string RemoteIds::*member, const char* test, const char* live);
};

}  // namespace Ads
