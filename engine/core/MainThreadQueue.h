#pragma once

#include <functional>

namespace Engine {

// Hands work from other threads to the main thread: SDK workers post their continuations here, and
// the runtime runs them at the start of every frame, before any component starts or updates.
// `Post` is safe from any thread and never blocks for longer than a push under a lock; work posted
// while draining runs in the next drain. Draining allocates nothing once the two lists have grown
// to the largest batch seen.
class MainThreadQueue {
 public:
  static void Post(std::function<void()> work);
  // Runs, in posting order, everything posted before the call. Main thread only.
  static void Drain();
  // Forgets pending work without running it (tests, between cases).
  static void Clear();
};

}  // namespace Engine
