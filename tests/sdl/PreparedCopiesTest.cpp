/*
 * Compares sprites drawn through prepared copies with the same sprites drawn directly by SDL,
 * pixel by pixel, on a software renderer. A request seen for the first time goes through a scratch
 * target; asked for again, it gets a copy that is kept and reused. The frame number passed to each
 * draw therefore matters: it tells the cache when a copy was last used, which Evict relies on.
 * Further tests cover turned and round sprites, the bytes held, and that steady frames allocate
 * nothing.
 */
#include "engine/backend/sdl/SdlPreparedCopies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "OffscreenScene.h"
#include "engine/backend/sdl/SdlTextureCache.h"
#include "tests/support/AllocationCounter.h"

namespace Engine::SdlTest {
namespace {

using Sdl::CopyRequest;

// Side of the square target in pixels. A 48 x 48 sprite at (20, 20) has its centre at (44, 44) and
// its corners 34 pixels away, so it fits at any angle.
constexpr int Side = 96;

// A 32 x 32 texture with a soft round dot in the middle and a red bar on its left edge, so that
// stretching, turning and blending all show.
std::shared_ptr<Texture> PatternTexture() {
  auto texture = std::make_shared<Texture>("Pattern", 32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const float dx = static_cast<float>(x) - 15.5f;
      const float dy = static_cast<float>(y) - 15.5f;
      // Distance from the centre decides the alpha: full up to 14 texels, none from 15 on, and a
      // linear fall between, so 14.5 gives one half.
      const float fade = std::clamp(15.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      const auto alpha = static_cast<std::uint8_t>(x < 4 ? 255 : 255.0f * fade);
      // Green climbs from 0 to 248 down the rows, so a vertical flip shows, while the bar on one
      // side reveals a horizontal one.
      texture->SetPixel(x, y, x < 4 ? 255 : 40, static_cast<std::uint8_t>(8 * y), 200, alpha);
    }
  }
  texture->MarkChanged();
  return texture;
}

// A software renderer on its own image, a grey background, and the copies under test.
class PreparedCopiesTest : public ::testing::Test {
 protected:
  PreparedCopiesTest()
      : target(SDL_CreateRGBSurfaceWithFormat(0, Side, Side, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(SDL_CreateSoftwareRenderer(target.get())),
        textures(renderer.get(), true),
        copies(renderer.get()) {}

  void SetUp() override {
    ASSERT_NE(renderer, nullptr);
    source = &textures.Upload(*texture, 1);
    ASSERT_NE(source->Copy, nullptr);
  }

  void ClearGrey() {
    SDL_SetRenderDrawColor(renderer.get(), 90, 100, 110, 255);
    SDL_RenderClear(renderer.get());
  }

  std::vector<std::uint8_t> Pixels() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(Side * Side * 4));
    // Reading the pixels back makes SDL carry out the draws it has queued. The last argument is
    // the length of a row in bytes, 384.
    SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), Side * 4);
    return pixels;
  }

  // What SDL draws for the request when it gets it directly.
  std::vector<std::uint8_t> DrawnBySdl(const CopyRequest& request, SDL_Point at) {
    ClearGrey();
    SDL_SetTextureColorMod(source->Copy, request.Tint.r, request.Tint.g, request.Tint.b);
    SDL_SetTextureAlphaMod(source->Copy, request.Tint.a);
    const SDL_FRect destination{static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(request.Width),
                                static_cast<float>(request.Height)};
    SDL_RenderCopyExF(renderer.get(), source->Copy, &request.Part, &destination, request.Angle, &request.Pivot,
                      static_cast<SDL_RendererFlip>(request.Flip));
    // Colour and alpha modulation belong to the texture, not to one draw; left in place they would
    // carry over to whatever uses this texture next.
    SDL_SetTextureColorMod(source->Copy, 255, 255, 255);
    SDL_SetTextureAlphaMod(source->Copy, 255);
    return Pixels();
  }

  std::vector<std::uint8_t> DrawnPrepared(const CopyRequest& request, SDL_Point at, long frame) {
    ClearGrey();
    copies.Draw(request, at, frame);
    return Pixels();
  }

  // Covers the whole 32 x 32 texture and turns about the centre unless the caller changes the
  // pivot. It takes the source as it is now, so a test that uploads another texture must set the
  // source first.
  CopyRequest Request(int width, int height, double angle, SDL_Color tint) const {
    CopyRequest request;
    request.Source = source;
    request.Part = {0, 0, 32, 32};
    request.Width = width;
    request.Height = height;
    request.Angle = angle;
    request.Pivot = {static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f};
    request.Tint = tint;
    return request;
  }

  // The largest gap in any single byte, alpha included. Both images must have the same size, as
  // only the first one's length is used.
  static int LargestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
  }

  std::shared_ptr<Texture> texture = PatternTexture();
  // The order matters: the renderer draws into the surface, and the texture cache and copies use
  // the renderer. Members are destroyed in reverse, so the copies and textures go before the
  // renderer, and the renderer before its surface.
  Sdl::SurfacePtr target;
  Sdl::RendererPtr renderer;
  Sdl::TextureCache textures;
  Sdl::PreparedCopies copies;
  const Sdl::UploadedTexture* source = nullptr;
};

TEST_F(PreparedCopiesTest, DrawsWhatSdlDrawsBeforeAndAfterTheCopyIsKept) {
  // Each case has a size or tint of its own, so its first draw goes through the scratch target.
  struct Case {
    const char* Name;
    int Width, Height;
    double Angle;
    SDL_Color Tint;
    int Flip = SDL_FLIP_NONE;
    SDL_FPoint Pivot{-1.0f, -1.0f};  // the centre unless given
    int Tolerance = 0;  // levels: a tint is applied before blending, which rounds a level or two apart
  };
  constexpr SDL_Color White{255, 255, 255, 255};
  for (const Case& c : {Case{"same size", 32, 32, 0.0, White}, Case{"stretched", 57, 41, 0.0, White},
                        Case{"turned", 50, 50, 30.0, White}, Case{"turned between whole degrees", 47, 39, 137.77, White},
                        Case{"turned back a little", 44, 44, -0.6, White},
                        Case{"turned about a corner", 30, 40, 61.3, White, SDL_FLIP_NONE, {0.0f, 3.5f}},
                        Case{"a quarter turn", 40, 28, 90.0, White}, Case{"three quarters", 41, 28, -90.0, White},
                        Case{"half a turn", 35, 30, 180.0, White}, Case{"mirrored", 40, 30, 0.0, White, SDL_FLIP_HORIZONTAL},
                        Case{"mirrored and turned", 40, 31, 21.7, White, SDL_FLIP_VERTICAL},
                        Case{"mirrored both ways, a quarter", 42, 30, 270.0, White, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL},
                        Case{"tinted and faded", 45, 45, 0.0, {255, 128, 40, 160}, SDL_FLIP_NONE, {-1.0f, -1.0f}, 2},
                        Case{"turned and tinted", 40, 60, -64.3, {90, 255, 200, 255}, SDL_FLIP_NONE, {-1.0f, -1.0f}, 2}}) {
    for (const FilterMode filter : {FilterMode::Bilinear, FilterMode::Point}) {
      SCOPED_TRACE(::testing::Message() << c.Name << (filter == FilterMode::Point ? ", nearest texel" : ", bilinear"));
      texture->Filter = filter;
      // Uploaded again after the filter changes, and before Request, which takes the source
      // pointer.
      source = &textures.Upload(*texture, 1);
      CopyRequest request = Request(c.Width, c.Height, c.Angle, c.Tint);
      request.Flip = c.Flip;
      // A negative x means no pivot was given. The corner case has x 0 and so does replace the
      // centre.
      if (c.Pivot.x >= 0.0f) request.Pivot = c.Pivot;
      const SDL_Point at{17, 9};
      const auto expected = DrawnBySdl(request, at);
      // Counted afresh for each filter: the same size and tint under the other filter must again
      // start in the scratch and then add one copy of its own.
      const long madeBefore = copies.Made();
      const auto first = DrawnPrepared(request, at, 1);  // asked for once: through the scratch target
      EXPECT_EQ(copies.Made(), madeBefore);
      const auto kept = DrawnPrepared(request, at, 2);  // asked for again: kept
      EXPECT_EQ(copies.Made(), madeBefore + 1);
      EXPECT_EQ(first, kept) << "the kept copy draws the same pixels as the scratch";
      // Stretched to the nearest texel, SDL blends a copy through another of its blitters than it
      // blends a prepared one, which rounds a level or two apart.
      EXPECT_LE(LargestDifference(expected, kept), std::max(c.Tolerance, filter == FilterMode::Point ? 2 : 0));
    }
  }
}

TEST_F(PreparedCopiesTest, OneCopyServesEveryAngleOfATurnedSprite) {
  // The angles run from -37.7 to 247 degrees in steps of 7.3, so no two frames ask for the same
  // one.
  for (long frame = 1; frame <= 40; ++frame) {
    const double angle = 7.3 * static_cast<double>(frame) - 45.0;
    SCOPED_TRACE(angle);
    const CopyRequest request = Request(48, 48, angle, {255, 255, 255, 255});
    EXPECT_EQ(DrawnPrepared(request, {20, 20}, frame), DrawnBySdl(request, {20, 20}));
  }
  EXPECT_EQ(copies.Made(), 1) << "kept from its second use, then turned as it is drawn";
  EXPECT_EQ(copies.Count(), 1u);
  // The copy is kept at its unturned size, 9216 bytes, whatever the angle.
  EXPECT_EQ(copies.Bytes(), std::size_t{48 * 48 * 4});
}

// A disc of `side` texels, soft over `edge` texels at its rim.
std::shared_ptr<Texture> DiscTexture(int side, float edge) {
  auto texture = std::make_shared<Texture>("Disc", side, side);
  // Serves both as the centre coordinate and as the distance where alpha reaches zero: 15.5 for 32
  // texels. A rim of 12 leaves full alpha within 3.5 texels of the centre, a rim of 0.5 within 15.
  const float radius = static_cast<float>(side) / 2.0f - 0.5f;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float dx = static_cast<float>(x) - radius;
      const float dy = static_cast<float>(y) - radius;
      const float fade = std::clamp((radius - std::sqrt(dx * dx + dy * dy)) / edge, 0.0f, 1.0f);
      texture->SetPixel(x, y, 250, 250, 250, static_cast<std::uint8_t>(255.0f * fade));
    }
  }
  texture->MarkChanged();
  return texture;
}

TEST_F(PreparedCopiesTest, ARoundSpriteIsDrawnUprightOnlyWhereTurningItWouldNotShow) {
  struct Case {
    const char* Name;
    float Edge;  // texels of soft rim
    int Side;    // drawn size
    bool Upright;
  };
  for (const Case& c : {Case{"a soft dot", 12.0f, 40, true}, Case{"a small hard disc", 0.5f, 7, false}}) {
    SCOPED_TRACE(c.Name);
    const auto disc = DiscTexture(32, c.Edge);
    source = &textures.Upload(*disc, 1);
    CopyRequest request = Request(c.Side, c.Side, 33.0, {255, 255, 255, 255});
    // Marks the sprite as one that may be drawn upright; the second case shows that the mark alone
    // does not decide it.
    request.Round = true;
    // The result is dropped on purpose: this first request goes through the scratch, and the next
    // one tests the kept copy.
    DrawnPrepared(request, {30, 30}, 1);
    const auto drawn = DrawnPrepared(request, {30, 30}, 2);
    const auto turnedBySdl = DrawnBySdl(request, {30, 30});
    if (c.Upright) {
      EXPECT_EQ(drawn, DrawnBySdl(Request(c.Side, c.Side, 0.0, {255, 255, 255, 255}), {30, 30}));
      EXPECT_LE(LargestDifference(drawn, turnedBySdl), Sdl::PreparedCopies::RoundTolerance);
    } else {
      EXPECT_EQ(drawn, turnedBySdl) << "SDL cuts the rim of a small disc it turns; the copy shows the same";
    }
  }
}

TEST_F(PreparedCopiesTest, UnusedCopiesAreDroppedAndTheirBytesFreed) {
  for (const int size : {20, 30, 40}) {
    // Two frames for each size, because a copy is kept only from its second use.
    for (const long frame : {1L, 2L}) copies.Draw(Request(size, size, 0.0, {255, 255, 255, 255}), {0, 0}, frame);
  }
  ASSERT_EQ(copies.Count(), 3u);
  EXPECT_EQ(copies.Bytes(), std::size_t{(20 * 20 + 30 * 30 + 40 * 40) * 4});
  copies.Draw(Request(30, 30, 0.0, {255, 255, 255, 255}), {0, 0}, 500);
  // At frame 600 with a keep time of 300, the copies last drawn in frame 2 are 598 frames old and
  // go, while the one drawn in frame 500 is 100 old and stays.
  copies.Evict(600, 300);
  EXPECT_EQ(copies.Count(), 1u) << "only the copy drawn within the keep time stays";
  EXPECT_EQ(copies.Bytes(), std::size_t{30 * 30 * 4});
  copies.Evict(2000, 300);
  EXPECT_EQ(copies.Count(), 0u);
  EXPECT_EQ(copies.Bytes(), 0u);
}

TEST_F(PreparedCopiesTest, SteadyFramesAllocateNothing) {
  // Kept copies, turned, stretched and tinted ones among them, and a copy whose size and fade change
  // every frame (a spark), asked for once each; SDL's own allocations count too under the
  // sanitizers.
  auto frame = [&](long number) {
    ClearGrey();
    // Twelve sizes from 24 to 35 whose angles shift by 0.37 degrees a frame. Size and tint stay
    // the same, so each keeps its one copy.
    for (int i = 0; i < 12; ++i) copies.Draw(Request(24 + i, 24 + i, 10.0 * i + 0.37 * number, {255, 200, 100, 255}), {i * 5, i * 3}, number);
    // Shrinks from 40 to 11 and starts over every 30 frames. The alpha falls by one each frame, so
    // no request repeats and the spark stays in the scratch.
    const int spark = 40 - static_cast<int>(number % 30);
    copies.Draw(Request(spark, spark, 0.0, {255, 255, 255, static_cast<Uint8>(250 - number)}), {30, 30}, number);
    // SDL queues its draws; flushing here puts their allocations inside the frame that caused
    // them.
    SDL_RenderFlush(renderer.get());
  };
  // Sixty frames take the spark through all its sizes twice, so buffers that grow on demand have
  // reached their full size before the count starts. The counted thirty frames are one more such
  // round.
  for (long number = 1; number <= 60; ++number) frame(number);
  const long made = copies.Made();
  Testing::AllocationCounter counter;
  for (long number = 61; number <= 90; ++number) frame(number);
  EXPECT_EQ(counter.Count(), 0);
  // An unchanged count shows that the quiet frames reused kept copies and did not make new ones.
  EXPECT_EQ(copies.Made(), made);
}

}  // namespace
}  // namespace Engine::SdlTest
