/*
 * Simulates an ad SDK whose answers arrive on its own threads. A load is decided at once by Decide
 * and delivered after the chosen delay; a full-screen advert that is then shown becomes the single
 * `showing` entry, which Snapshot copies out and CloseFullScreen removes. Advert events are posted
 * to the one-thread `events` pool, so they are told in order. State lives in Shared, which the
 * network owns and the adverts reach through weak pointers, so an advert that outlives the network
 * does nothing. User callbacks are copied under a lock and called after it is released.
 */
#include "platform/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <random>
#include <vector>

#include "platform/ads/SdkThreads.h"

namespace Platform {
namespace {

using Clock = SdkThreads::Clock;

constexpr int CreativeCount = 6;
constexpr double PaidAfterSeconds = 1.0;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool AllDigits(std::string_view text, std::size_t count) {
  // isdigit is undefined for negative values, which a plain char can hold, hence the cast.
  return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// Calls a callback copied out under its owner's lock, so that it runs without the lock held.
template <typename Function, typename... Args>
void Call(const Function& function, Args&&... args) {
  // Calling an empty std::function throws, so a callback that was not set is skipped.
  if (function) function(std::forward<Args>(args)...);
}

class SimulatedFullScreenAd;
class SimulatedBanner;

}  // namespace

// The mutex guards the state declared above the pools. Where two locks are needed, this one is
// taken before a banner's, as Snapshot and ClickBanner do; adverts release their own mutex before
// taking this one, because the opposite order could deadlock.
struct SimulatedAdNetwork::Shared {
  mutable std::mutex mutex;
  AdNetworkConfig config;
  std::mt19937 random;
  // Holds the shown advert alive until it is closed, even if the game drops its own pointer.
  std::shared_ptr<SimulatedFullScreenAd> showing;
  FullScreenFormat showingFormat = FullScreenFormat::Interstitial;
  int showingCreative = 0;
  Clock::time_point shownAt;
  bool showingRewardEarned = false;
  std::vector<std::weak_ptr<SimulatedBanner>> banners;
  std::function<void(bool)> appStateListener;
  bool focused = true;
  bool inBackground = false;
  // Counts the calls of WindowFocusChanged, so that a delayed background check can tell whether it
  // is out of date.
  std::uint64_t focusChanges = 0;
  // Last, so that they are destroyed first: their threads are joined while everything above still
  // lives. Loads are answered by several threads; what happens to a shown advert and to the app
  // is told in order, by one.
  SdkThreads threads{3};
  SdkThreads events{1};

  // The answer to one request, decided under the lock: an error or none, and when it comes.
  std::optional<AdError> Decide(const std::string& adUnitId, double& delaySeconds, int& creative);
  AdValue SimulatedRevenue(FullScreenFormat format, bool banner);
  void NotifyAppState(bool foreground);
};

namespace {

class SimulatedFullScreenAd : public FullScreenAd, public std::enable_shared_from_this<SimulatedFullScreenAd> {
 public:
  SimulatedFullScreenAd(std::weak_ptr<SimulatedAdNetwork::Shared> network, FullScreenFormat format, int creative)
      : network(std::move(network)), format(format), creative(creative) {}

  void SetCallbacks(Callbacks value) override {
    std::lock_guard lock(mutex);
    callbacks = std::move(value);
  }
  bool CanShow() const override {
    std::lock_guard lock(mutex);
    return !shown && !destroyed && !network.expired();
  }
  void Show(std::function<void()> onReward) override;
  std::string SourceName() const override { return SimulatedAdNetwork::SourceName; }
  // Dropping the callbacks also releases what they captured. Events still queued find `destroyed`
  // set and call nothing, but a callback that was already copied out may still run.
  void Destroy() override {
    std::lock_guard lock(mutex);
    destroyed = true;
    callbacks = {};
    reward = {};
  }

  FullScreenFormat Format() const { return format; }
  int Creative() const { return creative; }

  void FireClicked() { Call(Take().onClicked); }
  void FireClosed() { Call(Take().onClosed); }
  void FirePaid(const AdValue& value) { Call(Take().onPaid, value); }
  void FireShowFailed(const AdError& error) { Call(Take().onShowFailed, error); }
  void FireReward() {
    std::function<void()> call;
    {
      std::lock_guard lock(mutex);
      if (!destroyed) call = reward;
    }
    Call(call);
  }

 private:
  // Returns a copy, so that a callback may call SetCallbacks or Destroy on this advert without
  // meeting its own lock.
  Callbacks Take() const {
    std::lock_guard lock(mutex);
    return destroyed ? Callbacks{} : callbacks;
  }

  const std::weak_ptr<SimulatedAdNetwork::Shared> network;
  const FullScreenFormat format;
  const int creative;
  mutable std::mutex mutex;
  Callbacks callbacks;
  std::function<void()> reward;
  bool shown = false;
  bool destroyed = false;
};

// Marks the advert used, then claims the network's single stage. The two mutexes are taken one
// after the other, and refusals are posted rather than called here, so the caller never gets a
// callback inside Show. The tasks hold `self`, which keeps the advert alive until they have run.
void SimulatedFullScreenAd::Show(std::function<void()> onReward) {
  const std::shared_ptr<SimulatedAdNetwork::Shared> shared = network.lock();
  if (!shared) return;
  std::shared_ptr<SimulatedFullScreenAd> self = shared_from_this();
  {
    std::lock_guard lock(mutex);
    if (destroyed) return;
    if (shown) {
      shared->events.Post(0, [self] { self->FireShowFailed({AdError::AlreadyUsed, "The ad has already been shown."}); });
      return;
    }
    shown = true;
    reward = std::move(onReward);
  }
  // The tasks hold a plain pointer, because a shared one would make Shared own itself through its
  // own queue. The pointer stays valid since Shared's destructor joins the pool before the rest
  // goes.
  SimulatedAdNetwork::Shared* net = shared.get();
  std::lock_guard lock(net->mutex);
  if (net->showing) {
    net->events.Post(0, [self] { self->FireShowFailed({AdError::InternalError, "Another full-screen ad is already showing."}); });
    return;
  }
  net->showing = self;
  net->showingFormat = format;
  net->showingCreative = creative;
  net->shownAt = Clock::now();
  net->showingRewardEarned = false;
  const AdValue revenue = net->SimulatedRevenue(format, false);
  // Closing the advert within this second does not cancel the report.
  net->events.Post(PaidAfterSeconds, [self, revenue] { self->FirePaid(revenue); });
  if (format == FullScreenFormat::Rewarded) {
    net->events.Post(net->config.rewardSeconds, [net, self] {
      {
        std::lock_guard lock(net->mutex);
        // The advert may have been closed meanwhile, with CloseFullScreen granting the reward;
        // this check keeps the reward from being told twice.
        if (net->showing != self || net->showingRewardEarned) return;
        // Set before the callback runs, so that a close arriving now sees the reward as earned and
        // only queues onClosed, which the single events thread runs afterwards.
        net->showingRewardEarned = true;
      }
      self->FireReward();
    });
  }
}

class SimulatedBanner : public BannerAd, public std::enable_shared_from_this<SimulatedBanner> {
 public:
  SimulatedBanner(std::weak_ptr<SimulatedAdNetwork::Shared> network, std::string adUnitId, BannerSize size)
      : network(std::move(network)), adUnitId(std::move(adUnitId)), size(size) {}

  void SetCallbacks(Callbacks value) override {
    std::lock_guard lock(mutex);
    callbacks = std::move(value);
  }
  void Load() override;
  void Show() override;
  void Hide() override {
    std::lock_guard lock(mutex);
    visible = false;
  }
  void SetPositionBottom() override {
    std::lock_guard lock(mutex);
    bottom = true;
  }
  void SetPositionDp(int left, int top) override {
    std::lock_guard lock(mutex);
    bottom = false;
    leftDp = left;
    topDp = top;
  }
  std::string SourceName() const override { return SimulatedAdNetwork::SourceName; }
  void Destroy() override {
    std::lock_guard lock(mutex);
    destroyed = true;
    visible = false;
    callbacks = {};
  }

  // Fills `banner` and returns true when the banner is on screen with an advert.
  bool Visible(AdStage::Banner& banner) const {
    std::lock_guard lock(mutex);
    if (!visible || !loaded || destroyed) return false;
    banner = {size, bottom, leftDp, topDp, creative};
    return true;
  }
  void FireClicked() { Call(Take().onClicked); }

 private:
  Callbacks Take() const {
    std::lock_guard lock(mutex);
    return destroyed ? Callbacks{} : callbacks;
  }
  void Answer(std::optional<AdError> error, int newCreative);

  const std::weak_ptr<SimulatedAdNetwork::Shared> network;
  const std::string adUnitId;
  const BannerSize size;
  mutable std::mutex mutex;
  Callbacks callbacks;
  bool loaded = false;
  bool visible = false;
  bool paidForThisAdvert = false;
  bool bottom = true;
  int leftDp = 0;
  int topDp = 0;
  int creative = 0;
  bool destroyed = false;
};

void SimulatedBanner::Load() {
  const std::shared_ptr<SimulatedAdNetwork::Shared> shared = network.lock();
  if (!shared) return;
  double delay = 0;
  int newCreative = 0;
  std::optional<AdError> error;
  {
    std::lock_guard lock(shared->mutex);
    error = shared->Decide(adUnitId, delay, newCreative);
  }
  std::shared_ptr<SimulatedBanner> self = shared_from_this();
  shared->threads.Post(delay, [self, error, newCreative] { self->Answer(error, newCreative); });
}

// Runs on a loading thread once the delay is over. A failed load leaves an earlier advert in
// place, since `loaded` and `creative` are not touched.
void SimulatedBanner::Answer(std::optional<AdError> error, int newCreative) {
  Callbacks call = Take();
  if (error) {
    Call(call.onLoadFailed, *error);
    return;
  }
  {
    std::lock_guard lock(mutex);
    if (destroyed) return;
    loaded = true;
    creative = newCreative;
    // The new advert is a new impression, so the next Show reports revenue again.
    paidForThisAdvert = false;
  }
  Call(call.onLoaded);
}

// Reports revenue once for each loaded advert: hiding and showing the same one again reports
// nothing more, and neither does showing a banner that has nothing loaded.
void SimulatedBanner::Show() {
  const std::shared_ptr<SimulatedAdNetwork::Shared> shared = network.lock();
  bool impression = false;
  {
    std::lock_guard lock(mutex);
    if (destroyed) return;
    visible = true;
    impression = loaded && !paidForThisAdvert;
    // Claimed under the same lock as the test, so that two calls cannot both report the
    // impression.
    if (impression) paidForThisAdvert = true;
  }
  if (!impression || !shared) return;
  AdValue revenue;
  {
    std::lock_guard lock(shared->mutex);
    // With `banner` true the format is ignored, so the value passed here has no effect.
    revenue = shared->SimulatedRevenue(FullScreenFormat::Interstitial, true);
  }
  std::shared_ptr<SimulatedBanner> self = shared_from_this();
  // The callbacks are looked up when the task runs, so a Destroy within the delay silences it.
  shared->events.Post(PaidAfterSeconds, [self, revenue] { Call(self->Take().onPaid, revenue); });
}

}  // namespace

// The caller must hold the mutex, since this reads the config and advances the random generator.
// Id errors are checked before the configured failure, so a malformed id is an invalid request
// even while a network failure is simulated.
std::optional<AdError> SimulatedAdNetwork::Shared::Decide(const std::string& adUnitId, double& delaySeconds, int& creative) {
  delaySeconds = config.latencySeconds;
  // The bounds are inclusive: six creatives give 0 to 5. The draw is made even when the request
  // then fails.
  creative = std::uniform_int_distribution<int>(0, CreativeCount - 1)(random);
  if (!IsWellFormedAdUnitId(adUnitId)) return AdError{AdError::InvalidRequest, "Invalid ad unit ID."};
  const bool sample = adUnitId == SampleBanner || adUnitId == SampleInterstitial || adUnitId == SampleRewarded || adUnitId == SampleAppOpen;
  if (!sample && std::find(config.knownAdUnits.begin(), config.knownAdUnits.end(), adUnitId) == config.knownAdUnits.end())
    return AdError{AdError::InvalidRequest, "Ad unit doesn't exist."};
  switch (config.failure) {
    case AdNetworkConfig::Failure::NoFill:
      return AdError{AdError::NoFill, "No fill."};
    case AdNetworkConfig::Failure::Network:
      return AdError{AdError::NetworkError, "Network error."};
    case AdNetworkConfig::Failure::Timeout:
      // A timeout replaces the usual latency: with the defaults the answer comes after 8 seconds
      // instead of 0.5.
      delaySeconds = config.timeoutSeconds;
      return AdError{AdError::Timeout, "Request timed out."};
    case AdNetworkConfig::Failure::None:
      break;
  }
  // The draw lies from 0 up to 1, so a fill of 0.8 fails draws of 0.8 and above, and a fill of 0
  // fails them all. The second test makes sure that a fill of 1 never fails, even if rounding
  // yields a draw of exactly 1.
  if (std::uniform_real_distribution<double>(0.0, 1.0)(random) >= config.fill && config.fill < 1.0)
    return AdError{AdError::NoFill, "No fill."};
  return std::nullopt;
}

AdValue SimulatedAdNetwork::Shared::SimulatedRevenue(FullScreenFormat format, bool banner) {
  // Rough eCPMs of the formats, in micro-units of a dollar per impression.
  std::int64_t typical = 6000;
  if (banner) typical = 400;
  else if (format == FullScreenFormat::Rewarded) typical = 12000;
  else if (format == FullScreenFormat::AppOpen) typical = 4000;
  // Spreads the value from half to one and a half times the typical one: 6000 gives 3000 to 9000,
  // a banner's 400 gives 200 to 600. It uses the shared generator, so the mutex must be held.
  const std::int64_t value = std::uniform_int_distribution<std::int64_t>(typical / 2, typical * 3 / 2)(random);
  return AdValue{value, "USD", AdValue::Precision::Estimated};
}

// Only queues the call, so it can be used with the mutex held, as WindowFocusChanged does. The
// listener is read when the task runs, so one set in the meantime gets the notification.
void SimulatedAdNetwork::Shared::NotifyAppState(bool foreground) {
  events.Post(0, [this, foreground] {
    std::function<void(bool)> listener;
    {
      std::lock_guard lock(mutex);
      listener = appStateListener;
    }
    Call(listener, foreground);
  });
}

const char* PrecisionName(AdValue::Precision precision) {
  switch (precision) {
    case AdValue::Precision::Estimated:
      return "ESTIMATED";
    case AdValue::Precision::PublisherProvided:
      return "PUBLISHER_PROVIDED";
    case AdValue::Precision::Precise:
      return "PRECISE";
    case AdValue::Precision::Unknown:
      break;
  }
  return "UNKNOWN";
}

SimulatedAdNetwork::SimulatedAdNetwork(AdNetworkConfig config) : shared(std::make_shared<Shared>()) {
  // The seed is read before the config is moved away.
  shared->random.seed(config.seed);
  shared->config = std::move(config);
}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

// The generator is not seeded again, so a changed `seed` has no effect here. Loads already decided
// keep their outcome and delay.
void SimulatedAdNetwork::SetConfig(AdNetworkConfig config) {
  std::lock_guard lock(shared->mutex);
  shared->config = std::move(config);
}

bool SimulatedAdNetwork::IsWellFormedAdUnitId(std::string_view id) {
  constexpr std::string_view prefix = "ca-app-pub-";
  if (id.substr(0, prefix.size()) != prefix) return false;
  id.remove_prefix(prefix.size());
  const std::size_t slash = id.find('/');
  // The slash is tested first, because npos + 1 would wrap to 0. A second slash fails too, as it
  // is not a digit.
  return slash != std::string_view::npos && AllDigits(id.substr(0, slash), 16) && AllDigits(id.substr(slash + 1), 10);
}

void SimulatedAdNetwork::Initialize(std::function<void()> onComplete) {
  double delay = 0;
  {
    std::lock_guard lock(shared->mutex);
    delay = shared->config.startSeconds;
  }
  shared->threads.Post(delay, [onComplete = std::move(onComplete)] { Call(onComplete); });
}

// The outcome is fixed now, under the lock, and only its delivery waits; the advert object is
// created when the delay is over. The result is called on a loading thread with either an advert
// or an error.
void SimulatedAdNetwork::Load(FullScreenFormat format, const std::string& adUnitId, LoadResult onResult) {
  double delay = 0;
  int creative = 0;
  std::optional<AdError> error;
  {
    std::lock_guard lock(shared->mutex);
    error = shared->Decide(adUnitId, delay, creative);
  }
  // The task sits in Shared's own queue, so holding Shared strongly would be a cycle; the advert
  // gets the same weak pointer.
  std::weak_ptr<Shared> network = shared;
  shared->threads.Post(delay, [network, format, creative, error, onResult = std::move(onResult)] {
    if (error) {
      Call(onResult, nullptr, error);
      return;
    }
    Call(onResult, std::make_shared<SimulatedFullScreenAd>(network, format, creative), std::nullopt);
  });
}

std::shared_ptr<BannerAd> SimulatedAdNetwork::CreateBanner(const std::string& adUnitId, BannerSize size) {
  auto banner = std::make_shared<SimulatedBanner>(shared, adUnitId, size);
  std::lock_guard lock(shared->mutex);
  // Banners are held weakly, so dead entries are swept here to keep the list from growing. The
  // order of the rest is kept, and ClickBanner's index depends on it.
  std::erase_if(shared->banners, [](const std::weak_ptr<SimulatedBanner>& b) { return b.expired(); });
  shared->banners.push_back(banner);
  return banner;
}

float SimulatedAdNetwork::DeviceScale() const {
  std::lock_guard lock(shared->mutex);
  return shared->config.deviceScale;
}

void SimulatedAdNetwork::SetAppStateListener(std::function<void(bool foreground)> listener) {
  std::lock_guard lock(shared->mutex);
  shared->appStateListener = std::move(listener);
}

// Format and creative keep the last advert's values after it closes, so `showing` has to be read
// first. The configured times are the current ones, not those from when the advert was shown.
void SimulatedAdNetwork::Snapshot(AdStage& stage) const {
  std::lock_guard lock(shared->mutex);
  AdStage::FullScreen& full = stage.fullScreen;
  full.showing = shared->showing != nullptr;
  full.format = shared->showingFormat;
  full.creative = shared->showingCreative;
  full.secondsShown = full.showing ? SecondsSince(shared->shownAt) : 0;
  const bool rewarded = shared->showingFormat == FullScreenFormat::Rewarded;
  full.closeAfterSeconds = rewarded ? 0 : shared->config.closeAfterSeconds;
  full.rewardSeconds = rewarded ? shared->config.rewardSeconds : 0;
  full.rewardEarned = shared->showingRewardEarned;
  stage.bannerCount = 0;
  for (const std::weak_ptr<SimulatedBanner>& weak : shared->banners) {
    // Tested before the next slot is touched, so the index stays inside the stage's array.
    if (stage.bannerCount == AdStage::MaxBanners) break;
    const std::shared_ptr<SimulatedBanner> banner = weak.lock();
    // A hidden or unloaded banner leaves the slot unused for the next one, so the filled slots
    // have no gaps.
    if (banner && banner->Visible(stage.banners[stage.bannerCount])) ++stage.bannerCount;
  }
}

// Closes under the lock, then queues the events. With the default 5 seconds, closing an
// interstitial after 3 does nothing, while a rewarded advert closes at any time. Closing that one
// after 16 seconds, with a reward time of 15 and the reward not yet told, grants it before
// onClosed.
void SimulatedAdNetwork::CloseFullScreen() {
  std::shared_ptr<SimulatedFullScreenAd> closed;
  bool rewardNow = false;
  {
    std::lock_guard lock(shared->mutex);
    if (!shared->showing) return;
    const double shownFor = SecondsSince(shared->shownAt);
    const bool rewarded = shared->showingFormat == FullScreenFormat::Rewarded;
    if (!rewarded && shownFor < shared->config.closeAfterSeconds) return;
    // Watched to the end but closed before the reward was told: it is told first.
    rewardNow = rewarded && shownFor >= shared->config.rewardSeconds && !shared->showingRewardEarned;
    closed = std::move(shared->showing);
    // The stage is free from here on, so another advert can be shown even before onClosed has run.
    shared->showing = nullptr;
  }
  shared->events.Post(0, [closed, rewardNow] {
    if (rewardNow) closed->FireReward();
    closed->FireClosed();
  });
}

void SimulatedAdNetwork::ClickFullScreen() {
  std::shared_ptr<SimulatedFullScreenAd> clicked;
  {
    std::lock_guard lock(shared->mutex);
    clicked = shared->showing;
  }
  if (clicked) shared->events.Post(0, [clicked] { clicked->FireClicked(); });
}

// Counts only visible banners, in the list order that Snapshot uses, so an index from the stage
// finds the same banner as long as none has changed since. An index that matches none clicks
// nothing.
void SimulatedAdNetwork::ClickBanner(int index) {
  std::shared_ptr<SimulatedBanner> clicked;
  {
    std::lock_guard lock(shared->mutex);
    int visibleIndex = 0;
    AdStage::Banner ignored;
    for (const std::weak_ptr<SimulatedBanner>& weak : shared->banners) {
      const std::shared_ptr<SimulatedBanner> banner = weak.lock();
      if (!banner || !banner->Visible(ignored)) continue;
      if (visibleIndex++ == index) {
        clicked = banner;
        break;
      }
    }
  }
  if (clicked) shared->events.Post(0, [clicked] { clicked->FireClicked(); });
}

// Reports only real changes between foreground and background. Minimising counts at once; a plain
// loss of focus counts after a delay, so a short switch to another window goes unreported.
void SimulatedAdNetwork::WindowFocusChanged(bool focused, bool minimised) {
  std::lock_guard lock(shared->mutex);
  // Each call makes the pending checks stale. If focus is lost at change 5, regained at 6 and lost
  // at 7, the check for 5 finds 7 and gives up, and the full wait starts again from 7.
  const std::uint64_t change = ++shared->focusChanges;
  shared->focused = focused && !minimised;
  if (shared->focused) {
    if (shared->inBackground) {
      shared->inBackground = false;
      shared->NotifyAppState(true);
    }
    return;
  }
  if (shared->inBackground) return;
  if (minimised) {
    shared->inBackground = true;
    shared->NotifyAppState(false);
    return;
  }
  Shared* net = shared.get();
  net->events.Post(net->config.backgroundAfterSeconds, [net, change] {
    std::lock_guard lock(net->mutex);
    // The lock was free during the wait, so the state is tested again before the app is declared
    // in the background.
    if (net->focusChanges != change || net->focused || net->inBackground) return;
    net->inBackground = true;
    net->NotifyAppState(false);
  });
}

}  // namespace Platform
