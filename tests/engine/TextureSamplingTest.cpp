#include <gtest/gtest.h>

#include "engine/render/TextureSampling.h"

namespace {

// A 2 x 2 texture: black and white on the top row, red and blue under them.
Engine::Texture Checker() {
  Engine::Texture texture("T_Checker", 2, 2);
  texture.SetPixel(0, 0, 0, 0, 0, 255);
  texture.SetPixel(1, 0, 255, 255, 255, 255);
  texture.SetPixel(0, 1, 255, 0, 0, 255);
  texture.SetPixel(1, 1, 0, 0, 255, 0);
  return texture;
}

TEST(TextureSamplingTest, SamplesBlendTheTexelsAroundThePointAndClampAtTheEdges) {
  const Engine::Texture texture = Checker();
  const struct {
    Engine::Vector2 uv;
    Engine::Color expected;
  } cases[] = {
      {{0.25f, 0.25f}, {0, 0, 0, 1}},                 // the top left texel's centre
      {{0.75f, 0.75f}, {0, 0, 1, 0}},                 // the bottom right one's
      {{0.5f, 0.25f}, {0.5f, 0.5f, 0.5f, 1}},         // half way along the top row
      {{0.5f, 0.5f}, {0.5f, 0.25f, 0.5f, 0.75f}},     // the middle: all four alike
      {{-3.0f, 2.0f}, {1, 0, 0, 1}},                  // outside: the nearest corner texel
      {{0.0f, 0.0f}, {0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    const Engine::Color got = Engine::SampleBilinear(texture, c.uv);
    EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << c.uv.x << ", " << c.uv.y;
    EXPECT_NEAR(got.g, c.expected.g, 1e-5f) << c.uv.x << ", " << c.uv.y;
    EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << c.uv.x << ", " << c.uv.y;
    EXPECT_NEAR(got.a, c.expected.a, 1e-5f) << c.uv.x << ", " << c.uv.y;
  }
}

TEST(TextureSamplingTest, AOneTexelTextureIsThatColourEverywhere) {
  Engine::Texture texture("T_One", 1, 1);
  texture.SetPixel(0, 0, 51, 102, 153, 255);
  for (const Engine::Vector2 uv : {Engine::Vector2{0, 0}, Engine::Vector2{0.5f, 0.9f}, Engine::Vector2{1, 1}}) {
    const Engine::Color got = Engine::SampleBilinear(texture, uv);
    EXPECT_NEAR(got.g, 0.4f, 1e-5f);
    EXPECT_NEAR(got.b, 0.6f, 1e-5f);
  }
}

}  // namespace
