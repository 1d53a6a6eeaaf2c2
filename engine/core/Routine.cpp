/*
 * Drives chains of awaited coroutines from one list of root entries. Awaiting links two frames
 * through `parent` and `child`; a wait writes into the promise what must come true, and a step
 * finds the innermost frame of an entry, tests that wait and resumes the frame. When it ends, its
 * final suspension passes control straight to its parent. While `running` is above 0, entries are
 * only marked finished; the outermost call removes them.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

// The routine that actually waits: the innermost one of the chain of awaited routines.
Routine::Handle Leaf(Routine::Handle root) {
  while (root.promise().child) root = root.promise().child;
  return root;
}

// An exception thrown by the predicate counts as the end of the wait: it is stored in `waitError`
// so that the resumed `Until` throws it inside the routine, not through the runner's loop.
bool IsOver(Routine::promise_type& promise, long frame, double gameTime, double realTime) {
  const Routine::Wait& wait = promise.wait;
  switch (wait.kind) {
    case Routine::Wait::Kind::NextStep:
      return true;
    case Routine::Wait::Kind::NextFrame:
      return frame != wait.frame;
    case Routine::Wait::Kind::GameTime:
      return gameTime >= wait.time;
    case Routine::Wait::Kind::RealTime:
      return realTime >= wait.time;
    case Routine::Wait::Kind::Until:
      try {
        return (*wait.predicate)();
      } catch (...) {
        promise.waitError = std::current_exception();
        return true;
      }
  }
  return true;
}

std::string Describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception that is not a std::exception";
  }
}

}  // namespace

// Unlinks the finished routine, so that `Leaf` stops at the parent again, and returns the parent,
// which goes on within the same resume. A root has no parent; the no-op coroutine then hands
// control back to the caller of `resume`.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) const noexcept {
  const Handle parent = finished.promise().parent;
  if (!parent) return std::noop_coroutine();
  parent.promise().child = {};
  return parent;
}

Routine::Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle) handle.destroy();
    handle = std::exchange(other.handle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle) handle.destroy();
}

// With A awaiting B and B awaiting C, the links read A.child = B and B.child = C, so `Leaf(A)`
// gives C.
std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
  handle.promise().parent = awaiting;
  awaiting.promise().child = handle;
  return handle;
}

void Routine::await_resume() {
  if (handle && handle.promise().exception) std::rethrow_exception(std::exchange(handle.promise().exception, {}));
}

void NextFrame::await_suspend(Routine::Handle routine) const noexcept {
  routine.promise().wait = {Routine::Wait::Kind::NextFrame, Time::FrameCount(), 0.0, nullptr};
}

void WaitSeconds::await_suspend(Routine::Handle routine) const noexcept {
  // The end is fixed here: a game clock at 12.0 and 0.5 seconds give 12.5, and the first step at
  // or after that resumes.
  routine.promise().wait = {Routine::Wait::Kind::GameTime, 0, static_cast<double>(Time::GameTime()) + Seconds, nullptr};
}

void WaitRealSeconds::await_suspend(Routine::Handle routine) const noexcept {
  routine.promise().wait = {Routine::Wait::Kind::RealTime, 0, Time::RealtimeSinceStartup() + Seconds, nullptr};
}

// The pointer to `Predicate` holds because this awaiter lives in the suspended frame; `Resume`
// clears it before the routine goes on.
void Until::await_suspend(Routine::Handle routine) noexcept {
  waiting = routine;
  routine.promise().wait = {Routine::Wait::Kind::Until, 0, 0.0, &Predicate};
}

void Until::await_resume() const {
  if (waiting && waiting.promise().waitError) std::rethrow_exception(std::exchange(waiting.promise().waitError, {}));
}

RoutineRunner::~RoutineRunner() {
  // Destructors of a routine's locals may call `Stop`; the raised count keeps that from erasing
  // entries while the list is being cleared.
  ++running;
  entries.clear();
}

RoutineRunner::Id RoutineRunner::Start(Routine routine) {
  if (routine.IsDone()) return 0;
  const Id id = nextId++;
  const Routine::Handle root = routine.handle;
  entries.push_back({id, std::move(routine), false});
  ++running;
  Resume(entries.size() - 1, root);
  --running;
  if (running == 0) RemoveFinished();
  return id;
}

void RoutineRunner::Resume(std::size_t index, Routine::Handle leaf) {
  leaf.promise().wait = {};
  leaf.resume();
  // The routine may have started others: `entries` may have moved, the index has not.
  Entry& entry = entries[index];
  // The leaf may be gone by now, destroyed by the parent it returned to, so only the root is
  // asked.
  const Routine::Handle root = entry.routine.handle;
  if (!root.done()) return;
  entry.finished = true;
  if (root.promise().exception) {
    Log::Warning("[Routine] routine " + std::to_string(entry.id) + " ended by an exception: " +
                 Describe(std::exchange(root.promise().exception, {})));
  }
}

void RoutineRunner::Stop(Id id) {
  for (Entry& entry : entries) {
    if (entry.id == id) entry.finished = true;
  }
  if (running == 0) RemoveFinished();
}

void RoutineRunner::StopAll() {
  for (Entry& entry : entries) entry.finished = true;
  if (running == 0) RemoveFinished();
}

void RoutineRunner::Step() {
  ++running;
  const long frame = Time::FrameCount();
  const double gameTime = Time::GameTime();
  const double realTime = Time::RealtimeSinceStartup();
  // Routines started during this step are appended behind `count` and wait for the next one.
  const std::size_t count = entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries[i].finished) continue;
    const Routine::Handle leaf = Leaf(entries[i].routine.handle);
    if (IsOver(leaf.promise(), frame, gameTime, realTime)) Resume(i, leaf);
  }
  --running;
  if (running == 0) RemoveFinished();
}

std::size_t RoutineRunner::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries.begin(), entries.end(), [](const Entry& entry) { return !entry.finished; }));
}

bool RoutineRunner::IsRunning(Id id) const {
  return std::any_of(entries.begin(), entries.end(),
                     [id](const Entry& entry) { return entry.id == id && !entry.finished; });
}

void RoutineRunner::RemoveFinished() {
  // Destroying a frame runs the destructors of its locals, which may start or stop routines: each
  // frame is destroyed only after its entry left the list, while `running` holds further removal back.
  const auto isFinished = [](const Entry& entry) { return entry.finished; };
  ++running;
  // The search starts over after each removal, because the destructors may have added entries or
  // marked more of them finished; those marked meanwhile go in this same loop.
  for (;;) {
    const auto found = std::find_if(entries.begin(), entries.end(), isFinished);
    if (found == entries.end()) break;
    const Routine doomed = std::move(found->routine);
    entries.erase(found);
  }
  --running;
}

}  // namespace Engine
