/*
 * A mutex-guarded first-in, first-out queue of actions, which Drain empties on the calling thread.
 */
#include "Ads/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace Ads {

void MainThreadQueue::Post(std::function<void()> action) {
  std::lock_guard lock(mutex);
  actions.push_back(std::move(action));
}

bool MainThreadQueue::Empty() const {
  std::lock_guard lock(mutex);
  return actions.empty();
}

void MainThreadQueue::Drain() {
  for (;;) {
    std::function<void()> action;
    {
      // The lock covers only the check and the removal. The action runs after it is released, so
      // it can call Post itself without deadlocking on the non-recursive mutex.
      std::lock_guard lock(mutex);
      if (actions.empty()) return;
      action = std::move(actions.front());
      actions.pop_front();
    }
    try {
      action();
    } catch (const std::exception& e) {
      Engine::Log::Warning(std::string("[Ads] A callback failed: ") + e.what());
    } catch (...) {
      Engine::Log::Warning("[Ads] A callback failed.");
    }
  }
}

}  // namespace Ads
