/*
 * Forwards the loading sequence's calls to the current ads manager, checking for one on each call.
 * When there is none, the setters do nothing and the queries give the answer that lets loading
 * carry on.
 */
#include "Ads/LoadingAdverts.h"

#include "Ads/AdsManager.h"

namespace Ads {

void LoadingAdverts::SetBannersEnabled(bool enabled) {
  if (AdsManager::Instance) AdsManager::Instance->SetBannersEnabled(enabled);
}

void LoadingAdverts::SetMinSecondsBetweenFullScreenAds(float seconds) {
  if (AdsManager::Instance) AdsManager::Instance->minSecondsBetweenFullScreenAds = seconds;
}

// A value set while there was no manager was dropped, so the default comes back here.
float LoadingAdverts::MinSecondsBetweenFullScreenAds() const {
  return AdsManager::Instance ? AdsManager::Instance->minSecondsBetweenFullScreenAds : AdsManager::DefaultMinSecondsBetweenFullScreenAds;
}

// The test is inverted here: without a manager, consent counts as resolved, or a wait for it would
// never end.
bool LoadingAdverts::ConsentResolved() const { return !AdsManager::Instance || AdsManager::Instance->ConsentResolved(); }

bool LoadingAdverts::IsSdkReady() const { return AdsManager::Instance && AdsManager::Instance->IsSdkReady(); }

bool LoadingAdverts::IsSplashInterstitialLoading() const {
  return AdsManager::Instance && AdsManager::Instance->IsSplashInterstitialLoading();
}

bool LoadingAdverts::ShowSplashInterstitial() { return AdsManager::Instance && AdsManager::Instance->ShowSplashInterstitial(); }

bool LoadingAdverts::FullScreenAdShowing() const { return AdsManager::Instance && AdsManager::Instance->IsFullScreenAdShowing(); }

}  // namespace Ads
