/*
 * Drives coroutines through a RoutineRunner and checks when each one resumes, ends or is
 * destroyed. The small routines at the top report progress through pointers to variables of the
 * test, which must outlive them. Start runs a routine up to its first wait; after that Frame moves
 * the clock and steps the runner, while a bare Step leaves the clock alone. That difference
 * separates waits tied to the frame from waits checked at each step. Time and the log sink are
 * global, so the fixture sets them up and clears them around each test.
 */
#include "engine/core/Routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Sets a flag when the coroutine frame that holds it is destroyed.
struct DestroyedFlag {
  // Points outside the coroutine frame, so the flag can still be read after the frame is gone.
  bool* destroyed;
  ~DestroyedFlag() { *destroyed = true; }
};

Routine CountFrames(int* count) {
  for (;;) {
    ++*count;
    co_await NextFrame();
  }
}

// The name is taken by value, so it is stored in the coroutine frame; a reference to the caller's
// temporary would dangle after the first wait.
Routine Record(std::vector<std::string>* log, std::string name, int steps) {
  for (int i = 0; i < steps; ++i) {
    log->push_back(name + std::to_string(i));
    co_await NextFrame();
  }
  log->push_back(name + " done");
}

Routine WaitGame(float seconds, bool* done) {
  co_await WaitSeconds(seconds);
  *done = true;
}

Routine WaitReal(double seconds, bool* done) {
  co_await WaitRealSeconds(seconds);
  *done = true;
}

Routine WaitUntil(const bool* condition, int* passes) {
  // Captures the pointer and reads through it at each check, so the test can flip the condition
  // later.
  co_await Until([condition] { return *condition; });
  ++*passes;
}

// With framesFirst 0 it throws during its first run, before any wait. It is a coroutine all the
// same, because co_await appears in its body.
Routine Throw(std::string message, int framesFirst) {
  for (int i = 0; i < framesFirst; ++i) co_await NextFrame();
  throw std::runtime_error(message);
}

Routine Inner(std::vector<std::string>* log, int frames) {
  log->push_back("inner start");
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  log->push_back("inner end");
}

Routine Outer(std::vector<std::string>* log, int frames) {
  log->push_back("outer start");
  co_await Inner(log, frames);
  log->push_back("outer after inner");
  co_await NextFrame();
  log->push_back("outer end");
}

Routine Forever(bool* destroyed) {
  DestroyedFlag flag{destroyed};
  for (;;) co_await NextFrame();
}

// Makes a chain of two suspended frames with a flag in each, so a test can see whether both are
// destroyed.
Routine AwaitForever(bool* outerDestroyed, bool* innerDestroyed) {
  DestroyedFlag flag{outerDestroyed};
  co_await Forever(innerDestroyed);
}

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    // Keeps warnings only, copied into strings because the view need not outlive the call. The
    // sink captures this fixture, so TearDown has to remove it.
    Log::SetSink([this](Log::Level level, std::string_view line) {
      if (level == Log::Level::Warning) warnings.emplace_back(line);
    });
  }
  void TearDown() override {
    Log::SetSink({});
    Time::Reset();
  }
  // One frame of the runtime: the clock moves on, then the routines are stepped.
  void Frame(double seconds = 0.25) {
    // The default of 0.25 is exact in binary, so two frames add up to exactly 0.5 and the waits
    // below end on a predictable frame.
    Time::Advance(seconds);
    runner.Step();
  }

  RoutineRunner runner;
  std::vector<std::string> warnings;
};

TEST_F(RoutineTest, StartRunsAtOnceUntilTheFirstWait) {
  int count = 0;
  const auto id = runner.Start(CountFrames(&count));
  EXPECT_NE(id, 0u);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(runner.Count(), 1u);
  EXPECT_TRUE(runner.IsRunning(id));
}

TEST_F(RoutineTest, NextFrameResumesOncePerLaterFrame) {
  int count = 0;
  runner.Start(CountFrames(&count));
  // The clock has not moved, so NextFrame is not over yet, although the runner is stepped.
  runner.Step();  // the same frame it was started in
  EXPECT_EQ(count, 1);
  Frame();
  EXPECT_EQ(count, 2);
  Frame();
  Frame();
  EXPECT_EQ(count, 4);
}

TEST_F(RoutineTest, FinishedRoutinesAreRemoved) {
  std::vector<std::string> log;
  const auto id = runner.Start(Record(&log, "a", 2));
  Frame();
  EXPECT_EQ(runner.Count(), 1u);
  Frame();
  EXPECT_EQ(runner.Count(), 0u);
  EXPECT_FALSE(runner.IsRunning(id));
  EXPECT_THAT(log, ElementsAre("a0", "a1", "a done"));
}

TEST_F(RoutineTest, RoutineThatEndsAtOnceIsNotCounted) {
  std::vector<std::string> log;
  const auto id = runner.Start(Record(&log, "a", 0));
  EXPECT_NE(id, 0u);
  EXPECT_EQ(runner.Count(), 0u);
  EXPECT_THAT(log, ElementsAre("a done"));
  // Id 0 means nothing was started, as for this empty Routine. One that ended within Start still
  // got a real id above.
  EXPECT_EQ(runner.Start(Routine()), 0u);
}

TEST_F(RoutineTest, RoutinesAreSteppedInStartOrder) {
  std::vector<std::string> log;
  runner.Start(Record(&log, "a", 2));
  runner.Start(Record(&log, "b", 2));
  runner.Start(Record(&log, "c", 1));
  Frame();
  Frame();
  // c has one step fewer, so it finishes in the first frame while a and b are at their second
  // entry.
  EXPECT_THAT(log, ElementsAre("a0", "b0", "c0", "a1", "b1", "c done", "a done", "b done"));
}

TEST_F(RoutineTest, WaitSecondsUsesTheScaledGameClock) {
  bool done = false;
  runner.Start(WaitGame(0.5f, &done));
  Frame(0.25);
  EXPECT_FALSE(done);
  // Half of the wait has passed by now. The two frames at scale 0 add no game time, and the last
  // frame brings it to 0.5.
  Time::SetTimeScale(0.0f);
  Frame(0.25);
  Frame(0.25);
  EXPECT_FALSE(done);
  Time::SetTimeScale(1.0f);
  Frame(0.25);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, WaitSecondsOfZeroStillWaitsForTheNextStep) {
  bool done = false;
  runner.Start(WaitGame(0.0f, &done));
  EXPECT_FALSE(done);
  // No time needs to pass for a zero wait, but the routine is suspended all the same and goes on
  // only here.
  runner.Step();
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, WaitRealSecondsRunsWhileTheTimeScaleIsZero) {
  bool done = false;
  Time::SetTimeScale(0.0f);
  runner.Start(WaitReal(0.5, &done));
  Frame(0.25);
  EXPECT_FALSE(done);
  Frame(0.25);
  EXPECT_TRUE(done);
  EXPECT_EQ(Time::GameTime(), 0.0f);
}

TEST_F(RoutineTest, UntilGoesOnAtOnceWhenAlreadyTrue) {
  bool condition = true;
  int passes = 0;
  runner.Start(WaitUntil(&condition, &passes));
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(RoutineTest, UntilIsCheckedEveryStep) {
  bool condition = false;
  int passes = 0;
  runner.Start(WaitUntil(&condition, &passes));
  Frame();
  Frame();
  EXPECT_EQ(passes, 0);
  condition = true;
  // A bare Step is enough: the predicate is checked per step and does not depend on the clock.
  runner.Step();
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(runner.Count(), 0u);
}

Routine CatchPredicateError(std::string* caught) {
  int calls = 0;
  try {
    co_await Until([&calls]() -> bool {
      // The first call comes from the await itself and returns false, which suspends the routine.
      // The second comes from the step in the next frame and throws, so the error must find its
      // way back into the try block.
      if (++calls > 1) throw std::runtime_error("predicate failed");
      return false;
    });
  } catch (const std::exception& e) {
    *caught = e.what();
  }
}

TEST_F(RoutineTest, APredicateThatThrowsThrowsAtTheAwait) {
  std::string caught;
  runner.Start(CatchPredicateError(&caught));
  EXPECT_EQ(caught, "");
  Frame();
  EXPECT_EQ(caught, "predicate failed");
  EXPECT_EQ(runner.Count(), 0u);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(RoutineTest, AwaitingARoutineStartsItAndResumesWhenItEnds) {
  std::vector<std::string> log;
  runner.Start(Outer(&log, 2));
  EXPECT_THAT(log, ElementsAre("outer start", "inner start"));
  Frame();
  // The inner routine has gone from its first wait to its second, so nothing new is logged.
  EXPECT_EQ(log.size(), 2u);
  Frame();  // the inner one ends and the outer one goes on in the same step
  EXPECT_THAT(log, ElementsAre("outer start", "inner start", "inner end", "outer after inner"));
  Frame();
  EXPECT_EQ(log.back(), "outer end");
  EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(RoutineTest, AwaitingARoutineThatEndsAtOnceGoesOnAtOnce) {
  std::vector<std::string> log;
  runner.Start(Outer(&log, 0));
  EXPECT_THAT(log, ElementsAre("outer start", "inner start", "inner end", "outer after inner"));
}

Routine Deep(int depth, int* leaves) {
  if (depth == 0) {
    co_await NextFrame();
    ++*leaves;
    co_return;
  }
  // Each level awaits two routines one after the other, so depth 3 has 2 * 2 * 2 = 8 leaves.
  co_await Deep(depth - 1, leaves);
  co_await Deep(depth - 1, leaves);
}

TEST_F(RoutineTest, NestedRoutinesRunDepthFirst) {
  int leaves = 0;
  runner.Start(Deep(3, &leaves));
  // Start already runs down to the first leaf's wait. Each frame then finishes one leaf and goes
  // on to the wait of the next, so before frame i there are i leaves done. The eighth frame also
  // ends the whole chain.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(leaves, i);
    Frame();
  }
  EXPECT_EQ(leaves, 8);
  EXPECT_EQ(runner.Count(), 0u);
}

Routine CatchInner(std::string* caught) {
  try {
    co_await Throw("inner failed", 1);
  } catch (const std::exception& e) {
    *caught = e.what();
  }
}

TEST_F(RoutineTest, AnExceptionOfAnAwaitedRoutineReachesTheAwaitingOne) {
  std::string caught;
  runner.Start(CatchInner(&caught));
  Frame();
  EXPECT_EQ(caught, "inner failed");
  // An exception caught by the awaiting routine is handled, so the runner has nothing to report.
  EXPECT_TRUE(warnings.empty());
}

TEST_F(RoutineTest, AnEscapingExceptionEndsThatRoutineOnlyWithAWarning) {
  int count = 0;
  runner.Start(CountFrames(&count));
  const auto failing = runner.Start(Throw("boom", 1));
  runner.Start(Throw("at once", 0));
  // This one threw inside Start, so its warning is there before any frame has run.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], StartsWith("[Routine] "));
  EXPECT_THAT(warnings[0], HasSubstr("at once"));
  EXPECT_EQ(runner.Count(), 2u);
  Frame();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_THAT(warnings[1], HasSubstr("boom"));
  EXPECT_FALSE(runner.IsRunning(failing));
  EXPECT_EQ(runner.Count(), 1u);
  Frame();
  // One count from Start and one from each of the two frames: the failures beside it cost the
  // counter no turn.
  EXPECT_EQ(count, 3);
}

TEST_F(RoutineTest, StopDestroysTheWholeChain) {
  bool outerDestroyed = false;
  bool innerDestroyed = false;
  bool otherDestroyed = false;
  const auto id = runner.Start(AwaitForever(&outerDestroyed, &innerDestroyed));
  runner.Start(Forever(&otherDestroyed));
  Frame();
  // The id names the outer routine; the inner one it awaits must go with it.
  runner.Stop(id);
  EXPECT_TRUE(outerDestroyed);
  EXPECT_TRUE(innerDestroyed);
  EXPECT_FALSE(otherDestroyed);
  EXPECT_EQ(runner.Count(), 1u);
  runner.Stop(id);   // again: nothing
  runner.Stop(999);  // unknown: nothing
  runner.StopAll();
  EXPECT_TRUE(otherDestroyed);
  EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(RoutineTest, TheRunnerDestroysItsRoutines) {
  bool destroyed = false;
  {
    // The block ends the runner's life while its routine is still waiting.
    RoutineRunner local;
    local.Start(Forever(&destroyed));
  }
  EXPECT_TRUE(destroyed);
}

Routine Hold(std::shared_ptr<int> held) {
  co_await NextFrame();
  ++*held;
}

TEST_F(RoutineTest, AnUnstartedRoutineIsDestroyedWithItsObject) {
  auto held = std::make_shared<int>(0);
  // Once moved in, the shared pointer is owned by the coroutine frame alone, so this weak pointer
  // expires exactly when the frame is destroyed, even though the body never ran.
  const std::weak_ptr<int> watch = held;
  {
    Routine routine = Hold(std::move(held));
    Routine moved = std::move(routine);
    EXPECT_FALSE(routine.IsValid());
    EXPECT_TRUE(moved.IsValid());
    EXPECT_FALSE(moved.IsDone());
    EXPECT_FALSE(watch.expired());
  }
  EXPECT_TRUE(watch.expired());
}

Routine LogAfterZeroWait(std::vector<std::string>* log) {
  log->push_back("child first run");
  co_await WaitSeconds(0.0f);
  log->push_back("child resumed");
}

Routine StartChildDuringStep(RoutineRunner* runner, std::vector<std::string>* log) {
  co_await NextFrame();
  // The child runs to its wait inside this call, then control returns here, which gives the log
  // order checked below.
  runner->Start(LogAfterZeroWait(log));
  log->push_back("parent went on");
}

TEST_F(RoutineTest, ARoutineStartedDuringAStepRunsAtOnceAndIsSteppedNextStep) {
  std::vector<std::string> log;
  runner.Start(StartChildDuringStep(&runner, &log));
  Frame();
  // Its zero wait is over already, but it was started during this step.
  EXPECT_THAT(log, ElementsAre("child first run", "parent went on"));
  EXPECT_EQ(runner.Count(), 1u);
  runner.Step();
  EXPECT_THAT(log, ElementsAre("child first run", "parent went on", "child resumed"));
}

// Takes a pointer to the id because the id is known only when Start returns; it is read after the
// first wait, when the test has stored it.
Routine StopSelf(RoutineRunner* runner, const RoutineRunner::Id* self, bool* destroyed, int* after) {
  DestroyedFlag flag{destroyed};
  co_await NextFrame();
  runner->Stop(*self);
  ++*after;  // the segment in progress still completes
  co_await NextFrame();
  ++*after;
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
  RoutineRunner::Id id = 0;
  bool destroyed = false;
  int after = 0;
  id = runner.Start(StopSelf(&runner, &id, &destroyed, &after));
  Frame();
  EXPECT_TRUE(destroyed);
  // The increment after Stop ran, the one behind the next wait did not: the frame is destroyed
  // once the routine suspends.
  EXPECT_EQ(after, 1);
  EXPECT_EQ(runner.Count(), 0u);
}

Routine StopOther(RoutineRunner* runner, const RoutineRunner::Id* other) {
  co_await NextFrame();
  runner->Stop(*other);
}

TEST_F(RoutineTest, ARoutineStoppedDuringAStepIsNotResumedInIt) {
  RoutineRunner::Id victim = 0;
  int count = 0;
  // Started first, so it is stepped first and stops the victim before the victim's turn in the
  // same step.
  runner.Start(StopOther(&runner, &victim));
  victim = runner.Start(CountFrames(&count));
  Frame();
  // The single count is from Start.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(runner.Count(), 0u);
}

}  // namespace
}  // namespace Engine
