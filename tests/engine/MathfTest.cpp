/*
 * Fixes the numeric behaviour of the Mathf helpers: rounding, angles, clamping and Perlin noise.
 * The noise is tested from several sides, namely its range, repeatability, known values, spread
 * and smoothness, since a wrong implementation can pass one of these and fail another. Samples are
 * computed from loop counters, so every run checks the same points.
 */
#include "engine/core/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Engine {
namespace {

// Halves go to the even neighbour, so 1.5 and 2.5 both give 2; other fractions go to the nearest
// integer. The last check uses the double overload.
TEST(MathfTest, RoundToIntTakesHalvesToEven) {
  EXPECT_EQ(Mathf::RoundToInt(0.5f), 0);
  EXPECT_EQ(Mathf::RoundToInt(1.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
  EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
  EXPECT_EQ(Mathf::RoundToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::RoundToInt(2.6f), 3);
  EXPECT_EQ(Mathf::RoundToInt(-2.6f), -3);
  EXPECT_EQ(Mathf::RoundToInt(2.5), 2);
}

TEST(MathfTest, DeltaAngleIsTheShortestSignedTurn) {
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
  // A half turn could go either way; the positive one is expected.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
  // 810 degrees is two full turns plus 90, and whole turns drop out.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 720.0f + 90.0f), 90.0f);
}

TEST(MathfTest, ClampAndLerp) {
  EXPECT_EQ(Mathf::Clamp01(-1.0f), 0.0f);
  EXPECT_EQ(Mathf::Clamp01(2.0f), 1.0f);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
  // The factor is clamped to 1, so 3 gives the end value 4 and not 8.
  EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 3.0f), 4.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 360.0f), 359.0f);
}

// The grid spans about -27 to 27 in x and -24 to 24 in y, so negative coordinates are covered too.
// Lowest and highest start at the opposite ends so that the first samples replace them.
TEST(MathfTest, PerlinNoiseStaysWithinZeroToOneOverAGrid) {
  float lowest = 1.0f;
  float highest = 0.0f;
  for (int i = -200; i <= 200; ++i) {
    for (int j = -200; j <= 200; ++j) {
      const float v = Mathf::PerlinNoise(i * 0.137f, j * 0.119f);
      ASSERT_GE(v, 0.0f);
      ASSERT_LE(v, 1.0f);
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
  }
  // Uses a good part of the range, not a sliver around the middle.
  EXPECT_LT(lowest, 0.25f);
  EXPECT_GT(highest, 0.75f);
}

TEST(MathfTest, PerlinNoiseIsDeterministic) {
  for (int i = 0; i < 100; ++i) {
    const float x = i * 0.731f - 20.0f;
    const float y = i * 0.377f + 3.0f;
    EXPECT_EQ(Mathf::PerlinNoise(x, y), Mathf::PerlinNoise(x, y));
  }
}

// Values of Ken Perlin's reference ImprovedNoise.noise(x, y, 0), mapped by (n + 1) / 2.
TEST(MathfTest, PerlinNoiseMatchesTheReferenceSliceAtZZero) {
  EXPECT_NEAR(Mathf::PerlinNoise(0.5f, 0.5f), 0.375f, 1e-6f);
  EXPECT_NEAR(Mathf::PerlinNoise(1.25f, -3.75f), 0.32235765f, 1e-6f);
  EXPECT_NEAR(Mathf::PerlinNoise(100.3f, 42.9f), 0.57905148f, 1e-6f);
  EXPECT_NEAR(Mathf::PerlinNoise(-7.1f, 0.2f), 0.47261601f, 1e-6f);
}

// Gradient noise is 0 at integer coordinates, which the mapping (0 + 1) / 2 turns into 0.5.
TEST(MathfTest, PerlinNoiseIsHalfOnTheLattice) {
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(0.0f, 0.0f), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3.0f, -7.0f), 0.5f);
}

TEST(MathfTest, PerlinNoiseVariesAndIsNotPeriodicOverSmallRanges) {
  double sum = 0.0;
  double sumSquares = 0.0;
  int n = 0;
  int differing = 0;
  for (int i = 0; i < 64; ++i) {
    for (int j = 0; j < 64; ++j) {
      const float x = 0.3f + i * 0.25f;
      const float y = 0.7f + j * 0.25f;
      const double v = Mathf::PerlinNoise(x, y);
      sum += v;
      sumSquares += v * v;
      ++n;
      // Whole-number shifts would give the same value again if the noise repeated with one of
      // these periods.
      for (float shift : {1.0f, 2.0f, 4.0f, 10.0f, 16.0f}) {
        if (std::fabs(Mathf::PerlinNoise(x + shift, y) - v) > 1e-3) ++differing;
      }
    }
  }
  const double mean = sum / n;
  // Standard deviation as the root of the mean square minus the squared mean; a nearly constant
  // function would give almost 0.
  const double deviation = std::sqrt(sumSquares / n - mean * mean);
  EXPECT_NEAR(mean, 0.5, 0.1);
  EXPECT_GT(deviation, 0.05);
  // 64 * 64 samples with 5 shifts make 20480 comparisons, of which more than 18432 must differ.
  // Some chance matches are thus allowed.
  EXPECT_GT(differing, n * 5 * 9 / 10);
}

TEST(MathfTest, PerlinNoiseIsSmooth) {
  for (int i = 0; i < 1000; ++i) {
    const float x = -10.0f + i * 0.0213f;
    const float y = 4.0f + i * 0.0117f;
    // A step of 0.001 may change the value by less than 0.01, which also catches jumps at cell
    // borders.
    EXPECT_LT(std::fabs(Mathf::PerlinNoise(x + 0.001f, y) - Mathf::PerlinNoise(x, y)), 0.01f);
    EXPECT_LT(std::fabs(Mathf::PerlinNoise(x, y + 0.001f) - Mathf::PerlinNoise(x, y)), 0.01f);
  }
}

TEST(MathfTest, PerlinNoiseHandlesFarAndNonFiniteInput) {
  const float far = Mathf::PerlinNoise(1.0e9f, -3.0e12f);
  EXPECT_GE(far, 0.0f);
  EXPECT_LE(far, 1.0f);
  // NaN and infinity have no cell to fall in; the middle value 0.5 is the agreed answer.
  EXPECT_EQ(Mathf::PerlinNoise(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0.5f);
  EXPECT_EQ(Mathf::PerlinNoise(1.0f, std::numeric_limits<float>::infinity()), 0.5f);
}

}  // namespace
}  // namespace Engine
