#pragma once

namespace Engine::SdlTest {

// Counts heap allocations made while it lives, on any thread. Under AddressSanitizer or
// ThreadSanitizer it listens through the sanitizer's allocation hooks, so it sees SDL's mallocs as
// well as C++ `new` and leaves the sanitizer's own operator new in place; in a plain build it
// counts `new` through replacement operators (SDL's mallocs go unseen there).
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  long Count() const;
};

}  // namespace Engine::SdlTest
