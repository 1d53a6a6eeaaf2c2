#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace Ads {

// The hand-off from the ad and consent SDKs' threads to the main thread: callbacks append an action
// under the lock from any thread; the main thread drains the queue once per frame, running actions
// appended during the drain in the same drain. A throwing action is logged and the drain goes on.
class MainThreadQueue {
 public:
  void Post(std::function<void()> action);
  void Drain();
  bool Empty() const;

 private:
  mutable std::mutex mutex;
  std::deque<std::function<void()>> actions;
};

}  // namespace Ads
