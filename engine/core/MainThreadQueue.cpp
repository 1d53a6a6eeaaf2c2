#include "engine/core/MainThreadQueue.h"

#include <mutex>
#include <utility>
#include <vector>

namespace Engine {
namespace {

std::mutex queueMutex;
std::vector<std::function<void()>> posted;    // guarded by queueMutex
std::vector<std::function<void()>> draining;  // main thread only

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(queueMutex);
  posted.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
  {
    std::lock_guard lock(queueMutex);
    if (posted.empty()) return;
    posted.swap(draining);
  }
  for (std::function<void()>& work : draining) work();
  draining.clear();
}

void MainThreadQueue::Clear() {
  std::lock_guard lock(queueMutex);
  posted.clear();
}

}  // namespace Engine
