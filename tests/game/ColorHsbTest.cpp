/*
 * Checks conversion between RGB and hue, saturation and brightness, and blending between two such
 * colours. Hue is a fraction of a full turn, so green at 120 of 360 degrees is 1/3. FromColor is
 * held against known values, and ToColor results are then sent back through FromColor to see that
 * nothing is lost.
 */
#include "Utilities/ColorHsb.h"

#include <gtest/gtest.h>

namespace {

using Engine::Color;
using Utilities::ColorHsb;

void ExpectColor(Color expected, Color actual) {
  EXPECT_NEAR(expected.r, actual.r, 1e-6f);
  EXPECT_NEAR(expected.g, actual.g, 1e-6f);
  EXPECT_NEAR(expected.b, actual.b, 1e-6f);
  EXPECT_NEAR(expected.a, actual.a, 1e-6f);
}

TEST(ColorHsbTest, FromColorOfPrimariesAndGreys) {
  struct Case { Color in; float h, s, b; };
  const Case cases[] = {
      {{1, 0, 0}, 0.0f, 1.0f, 1.0f},
      {{1, 1, 1}, 0.0f, 0.0f, 1.0f},
      {{0, 0, 0}, 0.0f, 0.0f, 0.0f},
      {{0, 1, 0}, 120.0f / 360.0f, 1.0f, 1.0f},
      {{0, 0, 1}, 240.0f / 360.0f, 1.0f, 1.0f},
      {{1, 0, 0.5f}, 330.0f / 360.0f, 1.0f, 1.0f},  // red max with green below blue wraps past 360
      {{0.5f, 0.25f, 0.25f}, 0.0f, 0.5f, 0.5f},
  };
  for (const auto& c : cases) {
    const ColorHsb hsb = ColorHsb::FromColor(c.in);
    EXPECT_NEAR(c.h, hsb.h, 1e-6f);
    EXPECT_NEAR(c.s, hsb.s, 1e-6f);
    EXPECT_NEAR(c.b, hsb.b, 1e-6f);
  }
  EXPECT_EQ(0.25f, ColorHsb::FromColor({0, 0, 0, 0.25f}).a);
}

TEST(ColorHsbTest, ToColorSectorsAndLimits) {
  ExpectColor({1, 0, 0}, ColorHsb(1.0f, 1.0f, 1.0f).ToColor());
  // Hue 1 still counts as red, but just above it the result is black with the alpha kept.
  ExpectColor({0, 0, 0, 0.5f}, ColorHsb(1.0001f, 1.0f, 1.0f, 0.5f).ToColor());
  ExpectColor({1, 0, 0}, ColorHsb(0.0f, 1.2f, 1.0f).ToColor());
  ExpectColor({0.4f, 0.4f, 0.4f}, ColorHsb(0.7f, 0.0f, 0.4f).ToColor());
  ExpectColor({1, 0, 0}, ColorHsb(-0.1f, 1.0f, 1.0f).ToColor());  // below 60, negative included
  // One hue from each sixth of the circle: times 6 they give 0.3, 1.2, 2.4, 3.3, 4.5 and 5.4.
  for (float hue : {0.05f, 0.2f, 0.4f, 0.55f, 0.75f, 0.9f}) {
    const Color c = ColorHsb(hue, 0.6f, 0.8f).ToColor();
    const ColorHsb back = ColorHsb::FromColor(c);
    EXPECT_NEAR(hue, back.h, 1e-5f);
    EXPECT_NEAR(0.6f, back.s, 1e-5f);
    EXPECT_NEAR(0.8f, back.b, 1e-5f);
  }
}

TEST(ColorHsbTest, LerpTakesTheShorterArcAndBlackTakesTheOtherHue) {
  // The short way from 0.95 to 0.05 is 0.1 upwards through 1, so halfway is 1.0 and not 0.5.
  EXPECT_NEAR(1.0f, ColorHsb::Lerp({0.95f, 1, 1}, {0.05f, 1, 1}, 0.5f).h, 1e-5f);
  EXPECT_NEAR(0.3f, ColorHsb::Lerp({0.2f, 1, 1}, {0.4f, 1, 1}, 0.5f).h, 1e-5f);
  // Hue and saturation come whole from the end that isn't black; brightness still blends, 0 + 0.25
  // * 1 = 0.25.
  const ColorHsb fromBlack = ColorHsb::Lerp({0.5f, 0.3f, 0.0f}, {0.1f, 0.9f, 1.0f}, 0.25f);
  EXPECT_FLOAT_EQ(0.1f, fromBlack.h);
  EXPECT_FLOAT_EQ(0.9f, fromBlack.s);
  EXPECT_FLOAT_EQ(0.25f, fromBlack.b);
  // Grey gives up just its hue, while saturation blends: halfway from 0 to 1 is 0.5.
  const ColorHsb fromGrey = ColorHsb::Lerp({0.5f, 0.0f, 1.0f}, {0.1f, 1.0f, 1.0f}, 0.5f);
  EXPECT_FLOAT_EQ(0.1f, fromGrey.h);
  EXPECT_FLOAT_EQ(0.5f, fromGrey.s);
  // A factor of 3 is held at 1, or alpha would come out as 3.
  EXPECT_FLOAT_EQ(1.0f, ColorHsb::Lerp({0.2f, 1, 0.5f, 0}, {0.2f, 1, 1.0f, 1}, 3.0f).a);
}

TEST(ColorHsbTest, ToStringUsesDefaultFloatText) {
  EXPECT_EQ("H:0.5 S:1 B:0.25", ColorHsb(0.5f, 1.0f, 0.25f).ToString());
}

}  // namespace
