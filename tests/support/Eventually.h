#pragma once

#include <chrono>
#include <thread>

namespace Testing {

// Polls `condition` every millisecond until it holds or `limit` has passed; says whether it held.
// For what another thread does in its own time: a loaded machine may take many times longer than
// the work needs, so the limit is generous and a fast machine returns as soon as it holds.
template <typename Condition>
bool Eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace Testing
