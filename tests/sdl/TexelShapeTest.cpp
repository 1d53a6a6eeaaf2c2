/*
 * Checks the questions the SDL backend asks about textures and renderers: whether a texture looks
 * the same when turned, whether it is fully opaque, and whether a renderer's name means software
 * drawing. The texture tests draw their input with Shape from a formula for alpha, so each case is
 * a formula and the answer expected for it.
 */
#include "engine/backend/sdl/TexelShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlRendererChoice.h"

namespace Engine::SdlTest {
namespace {

// A square texture whose alpha at each texel centre is `alpha(dx, dy)` with (dx, dy) measured from
// the texture's centre in texels; the colour is white.
std::unique_ptr<Texture> Shape(int side, const std::function<float(float, float)>& alpha) {
  auto texture = std::make_unique<Texture>("Shape", side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // The half texel moves the sample to the texel's centre: with side 64, x runs from -31.5 to
      // 31.5 and never hits 0. The clamp lets formulas overshoot, as the disc does with 12.4 at
      // its middle.
      const float a = std::clamp(alpha(static_cast<float>(x) + 0.5f - side / 2.0f, static_cast<float>(y) + 0.5f - side / 2.0f), 0.0f, 1.0f);
      texture->SetPixel(x, y, 255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255.0f)));
    }
  }
  return texture;
}

float Radius(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

TEST(TexelShapeTest, OnlyRoundShapesLookTheSameTurned) {
  struct Case {
    const char* Name;
    int Side;
    std::function<float(float, float)> Alpha;
    bool Round;
  };
  for (const Case& c : {
           // The rim fades from full alpha at radius 28.5 to none at 31. In the ring below, the
           // distance from radius 20 is capped at 8 texels, where the cosine reaches zero; without
           // the cap it would rise again and draw more rings.
           Case{"disc with a soft rim", 64, [](float dx, float dy) { return (31.0f - Radius(dx, dy)) / 2.5f; }, true},
           Case{"soft glow", 64, [](float dx, float dy) { return 1.0f - Radius(dx, dy) / 32.0f; }, true},
           Case{"ring", 64, [](float dx, float dy) { return std::pow(std::cos(std::min(std::abs(Radius(dx, dy) - 20.0f) / 8.0f, 1.0f) * 1.5707964f), 2.0f); }, true},
           Case{"filled square", 32, [](float, float) { return 1.0f; }, false},
           Case{"stripes", 64, [](float dx, float) { return std::fmod(std::abs(dx), 8.0f) < 4.0f ? 1.0f : 0.0f; }, false},
           Case{"disc off centre", 64, [](float dx, float dy) { return (20.0f - Radius(dx - 6.0f, dy)) / 2.0f; }, false},
           Case{"too small to tell", 2, [](float, float) { return 1.0f; }, false},
       }) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Sdl::TexelShape::IsRoundSymmetric(*Shape(c.Side, c.Alpha)), c.Round);
  }
  // A texture that is not square must be refused whatever its texels hold.
  auto wide = std::make_unique<Texture>("Wide", 64, 32);
  EXPECT_FALSE(Sdl::TexelShape::IsRoundSymmetric(*wide));
}

TEST(TexelShapeTest, OpaqueMeansNoTexelLetsThroughAnything) {
  auto texture = Shape(16, [](float, float) { return 1.0f; });
  EXPECT_TRUE(Sdl::TexelShape::IsOpaque(*texture));
  // One texel of 256, one step below full alpha, is enough to change the answer.
  texture->SetPixel(9, 3, 255, 255, 255, 254);
  EXPECT_FALSE(Sdl::TexelShape::IsOpaque(*texture));
}

TEST(RendererChoiceTest, SoftwareRasterisersAreToldFromGpus) {
  struct Case {
    std::string GlRenderer;
    bool Software;
  };
  // A hardware driver's name can mention LLVM too, so that word alone must not decide. An empty
  // name counts as hardware.
  for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                        Case{"Software Rasterizer", true}, Case{"Mesa X11 swrast", true},
                        Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false}, Case{"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
                        Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false}, Case{"", false}}) {
    EXPECT_EQ(Sdl::IsSoftwareRasteriser(c.GlRenderer), c.Software) << c.GlRenderer;
  }
}

}  // namespace
}  // namespace Engine::SdlTest
