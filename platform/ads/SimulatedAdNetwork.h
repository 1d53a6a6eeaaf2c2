#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdNetworkConfig.h"

namespace Platform {

// What the simulated network has on screen, copied out for the game to draw (no allocation).
struct AdStage {
  static constexpr int MaxBanners = 4;
  struct FullScreen {
    bool showing = false;
    FullScreenFormat format = FullScreenFormat::Interstitial;
    int creative = 0;
    double secondsShown = 0;
    double closeAfterSeconds = 0;  // rewarded: the close button is there from the start
    double rewardSeconds = 0;      // rewarded only
    bool rewardEarned = false;
  };
  struct Banner {
    BannerSize size = BannerSize::Standard;
    bool bottom = true;  // else at (leftDp, topDp) from the top-left corner
    int leftDp = 0;
    int topDp = 0;
    int creative = 0;
  };
  FullScreen fullScreen;
  Banner banners[MaxBanners];
  int bannerCount = 0;  // visible banners with an advert loaded
};

// The desktop's ad network: a stand-in that behaves like the phone's SDK. Requests are answered on
// its own threads after the configured latency, filled or failed as configured; ad unit ids must
// have the network's form and belong to the publisher's known units. Shown adverts stay on its
// stage until the player closes them through `CloseFullScreen` (the game draws the stage); a
// rewarded advert grants its reward once it has been on screen for the reward time. Impressions
// report a simulated revenue. The window's focus drives the app-state notifications.
class SimulatedAdNetwork : public AdNetwork {
 public:
  static constexpr const char* SourceName = "Glimb House Ads";
  // The network's published sample units: always known, they serve house adverts for testing.
  static constexpr const char* SampleBanner = "ca-app-pub-3000000000000000/1000000001";
  static constexpr const char* SampleInterstitial = "ca-app-pub-3000000000000000/1000000002";
  static constexpr const char* SampleRewarded = "ca-app-pub-3000000000000000/1000000003";
  static constexpr const char* SampleAppOpen = "ca-app-pub-3000000000000000/1000000004";

  explicit SimulatedAdNetwork(AdNetworkConfig config = {});
  ~SimulatedAdNetwork() override;

  void Initialize(std::function<void()> onComplete) override;
  void Load(FullScreenFormat format, const std::string& adUnitId, LoadResult onResult) override;
  std::shared_ptr<BannerAd> CreateBanner(const std::string& adUnitId, BannerSize size) override;
  float DeviceScale() const override;
  void SetAppStateListener(std::function<void(bool foreground)> listener) override;

  // Changes the behaviour for the requests that follow (thread-safe).
  void SetConfig(AdNetworkConfig config);
  // Whether `adUnitId` has the form "ca-app-pub-" + 16 digits + "/" + 10 digits.
  static bool IsWellFormedAdUnitId(std::string_view adUnitId);

  void Snapshot(AdStage& stage) const;
  // The player's close button: closes the full-screen advert when its close button is there.
  void CloseFullScreen();
  void ClickFullScreen();
  // A click on the visible banner at `index` of the last snapshot.
  void ClickBanner(int index);
  // The window's focus changed: a window minimised, or without focus for the configured time, is
  // in the background; regaining focus after that brings the app back to the foreground.
  void WindowFocusChanged(bool focused, bool minimised);

  struct Shared;

 private:
  std::shared_ptr<Shared> shared;
};

}  // namespace Platform
