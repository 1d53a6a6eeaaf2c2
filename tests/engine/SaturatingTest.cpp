/*
 * Checks integer arithmetic that stops at the type's limits instead of wrapping, and the
 * conversion of reals to integers built on the same idea. The Mathf rounding functions are then
 * held to the same limits, so huge or undefined reals give a defined int.
 */
#include "engine/core/Saturating.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Mathf.h"

namespace Engine {
namespace {

constexpr int Max = std::numeric_limits<int>::max();
constexpr int Min = std::numeric_limits<int>::min();

TEST(SaturatingTest, SumsStopAtTheLimitsAndAreExactInside) {
  struct Case {
    int a, b, sum, difference;
  };
  const Case cases[] = {
      {2, 3, 5, -1},           {Max, 1, Max, Max - 1},   {Max, Max, Max, 0},     {Min, -1, Min, Min + 1},
      {Min, Min, Min, 0},      {Max, Min, -1, Max},      {Min, Max, -1, Min},    {0, Min, Min, Max},
      {-1, Min, Min, Max},     {Max - 1, 1, Max, Max - 2},
  };
  // Each row checks both operations on one pair: Max and 1 add up to Max, but their difference Max
  // - 1 is exact. The streamed text names the failing pair.
  for (const Case& c : cases) {
    EXPECT_EQ(Saturating::Add(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(Saturating::Subtract(c.a, c.b), c.difference) << c.a << " - " << c.b;
  }
  EXPECT_EQ(Saturating::Add<std::uint64_t>(~0ull, 1), ~0ull);
  // Unsigned subtraction stops at 0, where plain arithmetic would wrap to the largest value.
  EXPECT_EQ(Saturating::Subtract<std::uint64_t>(0, 1), 0u);
  // Evaluated by the compiler, so Add must remain constexpr.
  static_assert(Saturating::Add(Max, 1) == Max);
}

TEST(SaturatingTest, RealsBecomeTheNearestIntegerInRange) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(Saturating::Cast<int>(1e308), Max);
  EXPECT_EQ(Saturating::Cast<int>(-1e308), Min);
  EXPECT_EQ(Saturating::Cast<int>(inf), Max);
  EXPECT_EQ(Saturating::Cast<int>(-inf), Min);
  // NaN has no nearest integer; 0 is the agreed result.
  EXPECT_EQ(Saturating::Cast<int>(std::nan("")), 0);
  EXPECT_EQ(Saturating::Cast<int>(2147483647.0), Max);
  EXPECT_EQ(Saturating::Cast<int>(2147483646.0), Max - 1);
  EXPECT_EQ(Saturating::Cast<int>(-2147483648.0), Min);
  EXPECT_EQ(Saturating::Cast<int>(2147483648.0f), Max);  // the float nearest to INT_MAX is 2^31
  // Cast drops the fraction towards zero, unlike FloorToInt, which takes -1.5 to -2.
  EXPECT_EQ(Saturating::Cast<int>(-7.9), -7);
  EXPECT_EQ(Saturating::Cast<long>(1.6e15 * 60), 96000000000000000L);
  // 9.6e18 is above the 64-bit limit of about 9.22e18, while 9.6e16 above still fits.
  EXPECT_EQ(Saturating::Cast<long>(1.6e17 * 60), std::numeric_limits<long>::max());
  EXPECT_EQ(Saturating::Cast<long>(1e308), std::numeric_limits<long>::max());
}

TEST(SaturatingTest, MathfRoundingStaysInRange) {
  EXPECT_EQ(Mathf::RoundToInt(3e9f), Max);
  EXPECT_EQ(Mathf::RoundToInt(-3e9), Min);
  EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
  EXPECT_EQ(Mathf::FloorToInt(1e20f), Max);
  EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
}

}  // namespace
}  // namespace Engine
