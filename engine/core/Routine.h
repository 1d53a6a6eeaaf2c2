#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace Engine {

// A sequence that spans frames (loading, overlays, retries, probes), written as a C++20 coroutine:
//
//   Routine ShowOverlay(Overlay& overlay) {
//     overlay.Open();
//     co_await WaitRealSeconds(3.0);           // runs on while the time scale is 0
//     co_await Until([&] { return overlay.IsClosed(); });
//     co_await FadeOut(overlay);                 // another routine; resumes here when it ends
//   }
//   runner.Start(ShowOverlay(overlay));
//
// A Routine owns its coroutine frame (allocated once, at the call) and destroys it with itself; it
// does nothing until it is started by a `RoutineRunner` or awaited by another routine. Its
// arguments are copied into the frame, but what they point to is not: a lambda coroutine must not
// use its captures after the first co_await unless the lambda outlives the routine.
// Only the waits below (and other routines) may be awaited inside a Routine.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // What a suspended routine waits for; the runner checks it each step.
  struct Wait {
    enum class Kind : std::uint8_t { NextStep, NextFrame, GameTime, RealTime, Until };
    Kind kind = Kind::NextStep;
    long frame = 0;                                     // NextFrame: the frame it suspended in
    double time = 0.0;                                  // GameTime, RealTime: when the wait is over
    const std::function<bool()>* predicate = nullptr;  // Until
  };

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) const noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    Wait wait;
    Handle child;             // the routine this one is awaiting
    Handle parent;            // the routine awaiting this one
    std::exception_ptr exception;  // escaped the body: rethrown in the parent, or logged by the runner
    std::exception_ptr waitError;  // thrown by an Until predicate: rethrown at that co_await
  };

  Routine() = default;
  Routine(Routine&& other) noexcept;
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // False for a default-constructed or moved-from routine.
  bool IsValid() const { return static_cast<bool>(handle); }
  bool IsDone() const { return !handle || handle.done(); }

  // `co_await inner` starts `inner` at once; the awaiting routine resumes when it has finished (in
  // the same step), and an exception that escaped it is rethrown there.
  bool await_ready() const noexcept { return IsDone(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume();

 private:
  friend class RoutineRunner;
  explicit Routine(Handle h) : handle(h) {}
  Handle handle;
};

// Resumes at the first step of a later frame (`Time::FrameCount` has moved on).
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes at the first step at which the scaled game clock (`Time::GameTime`) has run `Seconds`
// further; always suspends at least until the next step, also for 0.
struct WaitSeconds {
  explicit WaitSeconds(float seconds) : Seconds(seconds) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const noexcept;
  void await_resume() const noexcept {}
  float Seconds;
};

// As WaitSeconds on the real clock (`Time::RealtimeSinceStartup`): runs while the time scale is 0.
struct WaitRealSeconds {
  explicit WaitRealSeconds(double seconds) : Seconds(seconds) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const noexcept;
  void await_resume() const noexcept {}
  double Seconds;
};

// Goes on at once when `Predicate` is already true, else at the first step at which it is true.
// An exception thrown by the predicate is rethrown at the co_await.
struct Until {
  explicit Until(std::function<bool()> predicate) : Predicate(std::move(predicate)) {}
  bool await_ready() const { return Predicate(); }
  void await_suspend(Routine::Handle routine) noexcept;
  void await_resume() const;
  std::function<bool()> Predicate;

 private:
  Routine::Handle waiting;
};

// Runs routines on the main thread. The runtime calls `Step` once per frame, after the components'
// Update, in a frame that began with `Time::Advance` (NextFrame tells frames apart by
// `Time::FrameCount`). An exception that escapes a routine ends that routine only and is logged as
// a warning. Stepping allocates nothing; only `Start` may grow the list.
class RoutineRunner {
 public:
  using Id = std::uint64_t;  // 0 is never a routine

  RoutineRunner() = default;
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;
  ~RoutineRunner();

  // Runs `routine` at once until its first wait; 0 for an empty or finished routine. A routine
  // started during a step is first stepped in the next step.
  Id Start(Routine routine);
  // Ends the routine (its frame is destroyed; when it is the one running, once it next waits).
  void Stop(Id id);
  void StopAll();
  // Resumes, in start order, every routine whose wait is over.
  void Step();
  // Routines started and not yet finished or stopped.
  std::size_t Count() const;
  bool IsRunning(Id id) const;

 private:
  struct Entry {
    Id id;
    Routine routine;
    bool finished;
  };

  void Resume(std::size_t index, Routine::Handle leaf);
  void RemoveFinished();

  std::vector<Entry> entries;  // in start order
  Id nextId = 1;
  int running = 0;  // > 0 while a routine runs: removal waits, indices stay valid
};

}  // namespace Engine
