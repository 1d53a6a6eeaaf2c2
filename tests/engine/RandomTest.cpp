/*
 * Checks the shared random generator for repeatability and for the exact ends of its ranges. All
 * draws advance one static state, so the fixture reseeds it around each test. Seeding or restoring
 * the state replays a sequence, and hand-made states force the extreme draws that random sampling
 * would hardly hit.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace Engine {
namespace {

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { Random::InitState(12345); }
  void TearDown() override { Random::InitState(12345); }
};

std::vector<float> Draw(int n) {
  std::vector<float> values;
  for (int i = 0; i < n; ++i) values.push_back(Random::Value());
  return values;
}

TEST_F(RandomTest, SameSeedGivesTheSameSequence) {
  Random::InitState(42);
  const auto first = Draw(100);
  Random::InitState(42);
  EXPECT_EQ(Draw(100), first);
  Random::InitState(43);
  EXPECT_NE(Draw(100), first);
}

TEST_F(RandomTest, StateCanBeSavedAndPutBack) {
  const Random::State saved = Random::GetState();
  // These draws move the state on; restoring the saved one must repeat the same ten.
  const auto ahead = Draw(10);
  Random::SetState(saved);
  EXPECT_EQ(Draw(10), ahead);
}

// States whose next raw draw is all zero bits or all one bits: the extremes of every range.
constexpr Random::State kLowest{0, 0};
// With this state Value gives exactly 1, so real ranges include their upper end, whereas the
// integer Range(0, 3) gives 2.
constexpr Random::State kHighest{~0ull, 0};

TEST_F(RandomTest, RealRangesReachBothEnds) {
  Random::SetState(kLowest);
  EXPECT_EQ(Random::Value(), 0.0f);
  Random::SetState(kHighest);
  EXPECT_EQ(Random::Value(), 1.0f);
  Random::SetState(kLowest);
  EXPECT_EQ(Random::Range(-2.5f, 4.0f), -2.5f);
  Random::SetState(kHighest);
  EXPECT_EQ(Random::Range(-2.5f, 4.0f), 4.0f);
}

TEST_F(RandomTest, RealRangesStayInside) {
  for (int i = 0; i < 100000; ++i) {
    const float v = Random::Range(-3.0f, 7.0f);
    ASSERT_GE(v, -3.0f);
    ASSERT_LE(v, 7.0f);
    const float u = Random::Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
}

TEST_F(RandomTest, IntegerRangesExcludeTheUpperEnd) {
  std::set<int> seen;
  for (int i = 0; i < 10000; ++i) {
    const int v = Random::Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  // Five values are possible in [-2, 3), and 10000 draws are ample to meet each one.
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  Random::SetState(kHighest);
  EXPECT_EQ(Random::Range(0, 3), 2);
  Random::SetState(kLowest);
  EXPECT_EQ(Random::Range(0, 3), 0);
}

// An empty or reversed range is no error: Range(5, 2) gives 5.
TEST_F(RandomTest, IntegerRangeWithMaxNotAboveMinReturnsMin) {
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_EQ(Random::Range(-1, -7), -1);
}

TEST_F(RandomTest, InsideUnitCircleStaysInside) {
  // The small allowance covers float rounding in the sum of squares for points at the rim.
  for (int i = 0; i < 10000; ++i) ASSERT_LE(Random::InsideUnitCircle().SqrMagnitude(), 1.0f + 1e-5f);
}

}  // namespace
}  // namespace Engine
