/*
 * Runs delayed tasks on a fixed set of threads that share one queue, ordered by due time and then
 * by posting order. Post adds a task and wakes a worker; Work sleeps until the earliest task is
 * due and runs it with the mutex released. The destructor sets the stop flag and joins, so a task
 * already running is finished first.
 */
#include "platform/ads/SdkThreads.h"

namespace Platform {

SdkThreads::SdkThreads(int threadCount) {
  for (int i = 0; i < threadCount; ++i) threads.emplace_back([this] { Work(); });
}

SdkThreads::~SdkThreads() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  for (std::thread& thread : threads) thread.join();
}

void SdkThreads::Post(double delaySeconds, std::function<void()> task) {
  const auto delay = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds < 0 ? 0 : delaySeconds));
  {
    std::lock_guard lock(mutex);
    tasks.push(Task{Clock::now() + delay, nextOrder++, std::move(task)});
  }
  wake.notify_one();
}

void SdkThreads::Work() {
  std::unique_lock lock(mutex);
  while (!stopping) {
    if (tasks.empty()) {
      wake.wait(lock);
      continue;
    }
    const Clock::time_point due = tasks.top().due;
    if (Clock::now() < due) {
      // A newly posted task may be due sooner, so the loop looks at the top again after each wake.
      wake.wait_until(lock, due);
      continue;
    }
    // top() is const, so the cast lets the callable be moved out instead of copied; the ordering
    // fields stay untouched until pop.
    std::function<void()> run = std::move(const_cast<Task&>(tasks.top()).run);
    tasks.pop();
    lock.unlock();
    try {
      run();
    } catch (...) {
      // A callback that throws must not take the SDK's thread down; the SDK carries on.
    }
    lock.lock();
  }
}

}  // namespace Platform
