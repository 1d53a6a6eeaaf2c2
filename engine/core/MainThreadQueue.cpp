#include "engine/core/MainThreadQueue.h"

#include <mutex>
#include <utility>
#include <vector>

namespace Engine {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> posted;    // guarded by mutex
  std::vector<std::function<void()>> draining;  // main thread only
};

// Made on first use and never destroyed. Worker threads (the service SDK's, the ad network's) are
// joined when their owners go, which an exit() from outside main's unwinding (Xlib does that when
// the X server goes away) skips; their posts may then come while the exit handlers run, after any
// static queue would have been freed. Work posted then is kept and never run.
Queue& TheQueue() {
  static Queue* const queue = new Queue;
  return *queue;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
  Queue& queue = TheQueue();
  std::lock_guard lock(queue.mutex);
  queue.posted.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
  Queue& queue = TheQueue();
  {
    std::lock_guard lock(queue.mutex);
    if (queue.posted.empty()) return;
    queue.posted.swap(queue.draining);
  }
  for (std::function<void()>& work : queue.draining) work();
  queue.draining.clear();
}

void MainThreadQueue::Clear() {
  Queue& queue = TheQueue();
  std::lock_guard lock(queue.mutex);
  queue.posted.clear();
}

}  // namespace Engine
