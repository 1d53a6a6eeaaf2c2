#pragma once

#include "Core/Bootstrapper.h"

namespace Ads {

// The loading sequence's view of the ads manager: each call goes to `AdsManager::Instance` as it is
// then, and without a manager there are no adverts: nothing to wait for and no launch advert.
class LoadingAdverts final : public Core::LaunchAdverts {
 public:
  void SetBannersEnabled(bool enabled) override;
  void SetMinSecondsBetweenFullScreenAds(float seconds) override;
  float MinSecondsBetweenFullScreenAds() const override;
  bool ConsentResolved() const override;
  bool IsSdkReady() const override;
  bool IsSplashInterstitialLoading() const override;
  bool ShowSplashInterstitial() override;
  bool FullScreenAdShowing() const override;
};

}  // namespace Ads
