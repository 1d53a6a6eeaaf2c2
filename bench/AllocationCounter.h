#pragma once

#include <cstddef>

// Counts heap allocations made while counting is on. The benchmark binary replaces the global
// operator new with a counting one, so any allocation inside a measured frame shows up.
class AllocationCounter {
 public:
  static void Start();
  static std::size_t Stop();  // allocations since Start
};
