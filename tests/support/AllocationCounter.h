#pragma once

namespace Testing {

// Counts heap allocations made while it lives, on any thread. Under AddressSanitizer or
// ThreadSanitizer it listens through the sanitizer's allocation hooks, so it sees SDL's mallocs as
// well as C++ `new` and leaves the sanitizer's own operator new in place; in a plain build it
// counts `new` through replacement operators (SDL's mallocs go unseen there). Shared by the
// benchmarks and the tests; GLIMB_TRAP_ON_ALLOCATION=1 stops in the debugger at the first counted
// allocation, to find where it comes from.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  long Count() const;
};

}  // namespace Testing
