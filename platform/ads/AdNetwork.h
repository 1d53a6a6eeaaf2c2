#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Platform {

// What the game asks of an advertising SDK. Every callback may arrive on a thread of the SDK's own;
// the game hands them to its main thread itself.

// A failed load or show: the network's error code and its message.
struct AdError {
  enum Code { InternalError = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3, Timeout = 4, AlreadyUsed = 5 };
  int code = InternalError;
  std::string message;
};

// Revenue of one impression, reported by the network.
struct AdValue {
  enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
  std::int64_t valueMicros = 0;
  std::string currencyCode;
  Precision precision = Precision::Unknown;
};

// The names the network gives its precision kinds.
const char* PrecisionName(AdValue::Precision precision);

enum class FullScreenFormat { Interstitial, Rewarded, AppOpen };

// One loaded full-screen advert. It can be shown once; afterwards it only reports.
class FullScreenAd {
 public:
  struct Callbacks {
    std::function<void()> onClicked;
    std::function<void(const AdValue&)> onPaid;
    std::function<void()> onClosed;
    std::function<void(const AdError&)> onShowFailed;
  };
  virtual ~FullScreenAd() = default;
  virtual void SetCallbacks(Callbacks callbacks) = 0;
  virtual bool CanShow() const = 0;
  // Puts the advert on screen. A rewarded advert calls `onReward` (on an SDK thread) once it has
  // been watched to the end; the others never call it.
  virtual void Show(std::function<void()> onReward) = 0;
  // The name of the network that served the advert; empty when unknown.
  virtual std::string SourceName() const = 0;
  // Frees the advert; no callback comes after this returns.
  virtual void Destroy() = 0;
};

// A banner view: created once, loaded again in place, shown and hidden by the game.
class BannerAd {
 public:
  struct Callbacks {
    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onLoadFailed;
    std::function<void()> onClicked;
    std::function<void(const AdValue&)> onPaid;
  };
  virtual ~BannerAd() = default;
  virtual void SetCallbacks(Callbacks callbacks) = 0;
  virtual void Load() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Centred on the bottom edge of the screen.
  virtual void SetPositionBottom() = 0;
  // Its top-left corner at these dp offsets from the screen's top-left corner.
  virtual void SetPositionDp(int left, int top) = 0;
  // The name of the network that served the current advert; empty when unknown.
  virtual std::string SourceName() const = 0;
  virtual void Destroy() = 0;
};

enum class BannerSize { Standard, MediumRectangle };

class AdNetwork {
 public:
  using LoadResult = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;
  virtual ~AdNetwork() = default;
  // Starts the SDK; `onComplete` is called once when it is ready.
  virtual void Initialize(std::function<void()> onComplete) = 0;
  // Requests one advert for `adUnitId`; `onResult` gets it, or an error, exactly once.
  virtual void Load(FullScreenFormat format, const std::string& adUnitId, LoadResult onResult) = 0;
  virtual std::shared_ptr<BannerAd> CreateBanner(const std::string& adUnitId, BannerSize size) = 0;
  // Device pixels per dp; 0 or less when the SDK cannot tell.
  virtual float DeviceScale() const = 0;
  // The app went to the background (false) or came back (true). One listener; empty removes it.
  virtual void SetAppStateListener(std::function<void(bool foreground)> listener) = 0;
};

}  // namespace Platform
