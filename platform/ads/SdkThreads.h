#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace Platform {

// The worker threads of a simulated SDK: tasks posted with a delay run on one of the threads once
// the delay is over, in the order of their due times. A real SDK calls back on threads of its own
// like these, never on the caller's. Destroying the pool stops the threads and drops the tasks
// that have not started.
class SdkThreads {
 public:
  using Clock = std::chrono::steady_clock;

  explicit SdkThreads(int threadCount);
  SdkThreads(const SdkThreads&) = delete;
  SdkThreads& operator=(const SdkThreads&) = delete;
  ~SdkThreads();

  void Post(double delaySeconds, std::function<void()> task);

 private:
  struct Task {
    Clock::time_point due;
    std::uint64_t order;
    std::function<void()> run;
    bool operator>(const Task& other) const { return due != other.due ? due > other.due : order > other.order; }
  };
  void Work();

  std::mutex mutex;
  std::condition_variable wake;
  std::priority_queue<Task, std::vector<Task>, std::greater<>> tasks;
  std::uint64_t nextOrder = 0;
  bool stopping = false;
  std::vector<std::thread> threads;
};

}  // namespace Platform
