/*
 * Checks the pixels of the built-in icon set. Measure reduces a texture to two pixel counts and
 * two flags, and the test holds these against limits that scale with the icon size. The raw bytes
 * of each icon also go into a set, which exposes identical pictures.
 */
#include "Art/IconArt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace {

struct Ink {
  int solid = 0;    // fully covered pixels
  int partial = 0;  // anti-aliased edge pixels
  bool whiteOnly = true;
  bool clearBorder = true;
};

Ink Measure(const Engine::Texture& texture) {
  Ink ink;
  const int w = texture.Width();
  const int h = texture.Height();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Pixels are four bytes each, stored row by row with alpha last.
      const std::uint8_t* p = texture.Pixels() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
      if (p[3] == 255) ++ink.solid;
      if (p[3] > 0 && p[3] < 255) ++ink.partial;
      // Colour counts only where alpha is above zero, so fully clear pixels may hold other values.
      if (p[3] > 0 && (p[0] != 255 || p[1] != 255 || p[2] != 255)) ink.whiteOnly = false;
      if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && p[3] > 0) ink.clearBorder = false;
    }
  }
  return ink;
}

// Every symbol is a tintable white glyph with soft edges that keeps clear of the square's border,
// so a button can inset it, and no two symbols are the same picture.
TEST(IconArtTest, IconsAreDistinctSoftEdgedWhiteGlyphs) {
  const Art::Icons& icons = Art::Icons::Get();
  std::set<std::vector<std::uint8_t>> pictures;
  for (const Engine::Sprite* icon : icons.All()) {
    ASSERT_NE(icon, nullptr);
    const Engine::Texture& texture = icon->GetTexture();
    SCOPED_TRACE(texture.Name());
    // The size must match before the copy below, which reads Size * Size * 4 bytes.
    ASSERT_EQ(texture.Width(), Art::Icons::Size);
    ASSERT_EQ(texture.Height(), Art::Icons::Size);
    EXPECT_EQ(Engine::Resources::LoadSprite(texture.Name()), icon);
    const Ink ink = Measure(texture);
    const int area = Art::Icons::Size * Art::Icons::Size;
    // If Size were 100, the solid count would have to lie between 500 and 6000, both excluded.
    EXPECT_GT(ink.solid, area / 20) << "too faint to read on a small button";
    EXPECT_LT(ink.solid, area * 6 / 10) << "a blob rather than a symbol";
    EXPECT_GT(ink.partial, Art::Icons::Size) << "edges are not anti-aliased";
    EXPECT_TRUE(ink.whiteOnly);
    EXPECT_TRUE(ink.clearBorder);
    pictures.emplace(texture.Pixels(), texture.Pixels() + static_cast<std::size_t>(area) * 4);
  }
  // A duplicate picture would leave the set smaller than the icon list.
  EXPECT_EQ(pictures.size(), icons.All().size());
}

}  // namespace
