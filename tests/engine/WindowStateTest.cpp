/*
 * Runs a Runtime on a headless backend and flips WindowState from a per-frame script, to show that
 * a minimised window stops updates and the clock without a jump on return. A second test checks
 * the listeners: they are called on real changes and can be unsubscribed during a call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/WindowState.h"

namespace Engine {
namespace {

// Its count shows how many frames reached the components.
struct FrameCounter : Component {
  int updates = 0;
  void Update() override { ++updates; }
};

class WindowStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    WindowState::Reset();
  }
  void TearDown() override {
    Time::Reset();
    WindowState::Reset();
  }
};

TEST_F(WindowStateTest, AMinimisedWindowStepsNothingAndResumesWhereItWas) {
  auto backend = std::make_unique<HeadlessBackend>();
  // Ownership moves into the runtime on the next line, so this plain pointer is valid just as long
  // as the runtime lives.
  HeadlessBackend* headless = backend.get();
  Runtime runtime(std::move(backend));
  auto* counter = runtime.GetScene().CreateObject("Counter")->AddComponent<FrameCounter>();
  // The window goes to the background in the third frame and comes back in the eighth.
  headless->Script = [](long frame) {
    // Frames count from zero: 0 and 1 run, 2 to 6 are minimised, and 7 runs again. The script has
    // to be called in the skipped frames too, or nothing would bring the window back.
    if (frame == 2) WindowState::SetMinimised(true);
    if (frame == 7) WindowState::SetMinimised(false);
  };
  for (int i = 0; i < 2; ++i) runtime.Frame();
  const float clockBefore = Time::GameTime();
  const long framesBefore = Time::FrameCount();
  for (int i = 0; i < 5; ++i) runtime.Frame();
  EXPECT_EQ(counter->updates, 2);
  EXPECT_FLOAT_EQ(Time::GameTime(), clockBefore);
  EXPECT_EQ(Time::FrameCount(), framesBefore);

  runtime.Frame();
  EXPECT_EQ(counter->updates, 3);
  EXPECT_NEAR(Time::GameTime() - clockBefore, 1.0f / 60.0f, 1e-5f) << "one frame's time, not the time away";

  // Losing the focus is not going to the background.
  WindowState::SetFocused(false);
  runtime.Frame();
  EXPECT_EQ(counter->updates, 4);
}

TEST_F(WindowStateTest, ListenersHearEachChangeOnceAndMayLeaveWhileCalled) {
  std::vector<int> heard;
  int second = 0;
  // Captures second by reference, because its id is not known until the next Subscribe returns.
  const int first = WindowState::Subscribe([&] {
    heard.push_back(1);
    WindowState::Unsubscribe(second);
  });
  second = WindowState::Subscribe([&] { heard.push_back(2); });

  WindowState::SetFocused(true);  // no change
  WindowState::SetMinimised(true);
  WindowState::SetMinimised(true);
  WindowState::SetFocused(false);
  EXPECT_EQ(heard, (std::vector<int>{1, 1})) << "the second left during the first call, before its own";

  WindowState::Unsubscribe(first);
  WindowState::SetMinimised(false);
  EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace Engine
