/*
 * Runs queued functions one at a time on a single thread, fed through a mutex-guarded queue and a
 * condition variable.
 */
#include "platform/services/SerialWorker.h"

#include <utility>

namespace Platform {

SerialWorker::SerialWorker() : thread([this] { Loop(); }) {}

SerialWorker::~SerialWorker() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
    jobs.clear();
  }
  wake.notify_one();
  thread.join();
}

void SerialWorker::Run(std::function<void()> job) {
  {
    std::lock_guard lock(mutex);
    jobs.push_back(std::move(job));
  }
  wake.notify_one();
}

void SerialWorker::Loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [this] { return stopping || !jobs.empty(); });
      if (stopping) return;
      job = std::move(jobs.front());
      jobs.pop_front();
    }
    // The mutex is released by now, so a job may call Run itself and others can queue meanwhile.
    job();
  }
}

}  // namespace Platform
