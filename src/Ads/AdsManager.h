#pragma once

#include <functional>
#include <string>

namespace Ads {

// The game's door to full-screen adverts. `Instance` is null while no advert network runs, which
// the game treats as "no adverts", never as an error. A rewarded advert's `onFinished` runs on the
// main thread and says whether the reward was earned.
class AdsManager {
 public:
  virtual ~AdsManager() = default;

  static inline AdsManager* Instance = nullptr;

  // A rewarded advert is loaded and can be shown now, and no full-screen advert is showing.
  virtual bool IsRewardedReady() const = 0;
  // True when the advert is showing and `onFinished` will be called.
  virtual bool ShowRewarded(std::function<void(bool rewarded)> onFinished, const std::string& placement) = 0;
  virtual bool ShowInterstitial(const std::string& placement) = 0;
};

}  // namespace Ads
