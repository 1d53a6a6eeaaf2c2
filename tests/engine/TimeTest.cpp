/*
 * Steps the static Time clocks by hand with Advance and checks how one step reaches each of them.
 * Unscaled and real time take the step as it is, while the game clock takes it capped at
 * MaximumDeltaTime and then multiplied by the time scale.
 */
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// Time is shared by the whole process, so it is reset before and after, to keep one test's scale
// and clocks out of the next.
class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void TearDown() override { Time::Reset(); }
};

TEST_F(TimeTest, StartsAtZeroWithScaleOne) {
  EXPECT_EQ(Time::GameTime(), 0.0f);
  EXPECT_EQ(Time::UnscaledTime(), 0.0f);
  EXPECT_EQ(Time::RealtimeSinceStartup(), 0.0);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Time::FrameCount(), 0);
}

TEST_F(TimeTest, AdvanceMovesEveryClock) {
  Time::Advance(0.25);
  Time::Advance(0.25);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.25f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);
  EXPECT_FLOAT_EQ(Time::GameTime(), 0.5f);
  EXPECT_FLOAT_EQ(Time::UnscaledTime(), 0.5f);
  EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 0.5);
  EXPECT_EQ(Time::FrameCount(), 2);
}

TEST_F(TimeTest, TimeScaleZeroStopsOnlyTheGameClock) {
  Time::Advance(0.25);
  Time::SetTimeScale(0.0f);
  Time::Advance(0.25);
  Time::Advance(0.25);
  // The game clock keeps the 0.25 from before the stop, while the other clocks add all three steps
  // and reach 0.75. Frames are counted even at scale zero.
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::GameTime(), 0.25f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);
  EXPECT_FLOAT_EQ(Time::UnscaledTime(), 0.75f);
  EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 0.75);
  EXPECT_EQ(Time::FrameCount(), 3);
}

TEST_F(TimeTest, TimeScaleScalesTheGameClock) {
  Time::SetTimeScale(2.0f);
  Time::Advance(0.125);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.25f);
  EXPECT_FLOAT_EQ(Time::GameTime(), 0.25f);
  EXPECT_FLOAT_EQ(Time::UnscaledTime(), 0.125f);
}

TEST_F(TimeTest, NegativeTimeScaleIsZero) {
  Time::SetTimeScale(-1.0f);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(TimeTest, DeltaTimeIsCappedBeforeScaling) {
  Time::Advance(2.0);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime);
  EXPECT_FLOAT_EQ(Time::GameTime(), Time::MaximumDeltaTime);
  Time::SetTimeScale(0.5f);
  // The order matters: the 2.0 is cut to the maximum first and then halved. Scaling first would
  // compare 1.0 with the cap instead.
  Time::Advance(2.0);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime * 0.5f);
}

TEST_F(TimeTest, UnscaledDeltaTimeIsNotCapped) {
  Time::Advance(2.0);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 2.0f);
  EXPECT_FLOAT_EQ(Time::UnscaledTime(), 2.0f);
  EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 2.0);
}

TEST_F(TimeTest, ResetRestoresStartUp) {
  Time::SetTimeScale(0.0f);
  Time::Advance(1.0);
  Time::Reset();
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Time::GameTime(), 0.0f);
  EXPECT_EQ(Time::RealtimeSinceStartup(), 0.0);
  EXPECT_EQ(Time::FrameCount(), 0);
}

}  // namespace
}  // namespace Engine
