/*
 * Inspects the pixels of the page art to hold it to the properties its users depend on. Sprites
 * that get stretched and tinted must be grey, soft-edged and correctly bordered, the stage must
 * darken only towards its edges, and the theme background must be fully opaque with a visible
 * gradient. The art comes from two shared Get() instances and is read through one texel helper.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "Art/SkinPageArt.h"
#include "Art/ThemePageArt.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureSampling.h"

namespace {

// Rows are stored one after another with four bytes per texel, alpha last. Texel (2, 1) of a
// 10-wide texture starts at byte (1 * 10 + 2) * 4 = 48. There is no bounds check, so x and y must
// lie inside the texture.
const std::uint8_t* Texel(const Engine::Texture& texture, int x, int y) {
  return texture.Pixels() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.Width()) + static_cast<std::size_t>(x)) * 4;
}

// The stretched pieces of both pages: grey to white, so the pages tint them; soft edges; round
// corners, so a corner texel is clear while the middle of each edge is covered; and a border that
// leaves a middle band to stretch.
TEST(PageArtTest, NineSlicedPiecesAreTintableSoftRoundedShapes) {
  const Art::SkinPageArt& skins = Art::SkinPageArt::Get();
  const Art::ThemePageArt& themes = Art::ThemePageArt::Get();
  const struct {
    const Engine::Sprite* sprite;
    bool filled;  // covered in the middle (a card), or open (a ring, corners)
  } cases[] = {{skins.Card, true}, {skins.Pill, true}, {themes.Frame, false}, {themes.TileCorners, false}};
  for (const auto& c : cases) {
    ASSERT_NE(c.sprite, nullptr);
    const Engine::Texture& texture = c.sprite->GetTexture();
    SCOPED_TRACE(texture.Name());
    // The sprite must also be registered under its texture's name, and loading it must return this
    // same object and not a copy.
    EXPECT_EQ(Engine::Resources::LoadSprite(texture.Name()), c.sprite);
    const Engine::SpriteBorder border = c.sprite->Border();
    EXPECT_GT(border.left, 0.0f);
    // The half texel of slack allows left and right borders that together take up the full width;
    // the vertical borders get no such slack.
    EXPECT_LT(border.left + border.right, static_cast<float>(texture.Width()) + 0.5f);
    EXPECT_LE(border.bottom + border.top, static_cast<float>(texture.Height()));
    int partial = 0;
    bool grey = true;
    for (int y = 0; y < texture.Height(); ++y) {
      for (int x = 0; x < texture.Width(); ++x) {
        const std::uint8_t* p = Texel(texture, x, y);
        if (p[3] > 0 && p[3] < 255) ++partial;
        // The colour of fully clear texels is ignored because it does not show. The floor of 180
        // keeps the art bright, since a tint multiplies it and dark grey would muddy the result.
        if (p[3] > 0 && (p[0] != p[1] || p[1] != p[2] || p[0] < 180)) grey = false;
      }
    }
    EXPECT_TRUE(grey) << "a colour of its own would fight the tint";
    EXPECT_GT(partial, texture.Width()) << "edges are not anti-aliased";
    const int w = texture.Width();
    const int h = texture.Height();
    // The tile corners are the inverse of the other shapes: paint sits in the corner and the
    // edge's middle is open, so both expectations flip for this sprite.
    const bool cornersArt = c.sprite == themes.TileCorners;
    EXPECT_EQ(Texel(texture, 0, 0)[3] == 0, !cornersArt) << "the corner is round";
    EXPECT_EQ(Texel(texture, w / 2, 0)[3] == 255, !cornersArt) << "the edge's middle";
    EXPECT_EQ(Texel(texture, w / 2, h / 2)[3] == 255, c.filled) << "the middle";
  }
}

TEST(PageArtTest, TheStageIsClearInTheMiddleAndShadowedAtTheEdges) {
  const Engine::Texture& stage = Art::SkinPageArt::Get().Stage->GetTexture();
  EXPECT_EQ(Texel(stage, stage.Width() / 2, stage.Height() / 2)[3], 0);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{stage.Width() - 1, stage.Height() - 1}}) EXPECT_GT(Texel(stage, x, y)[3], 150);
  // Compares alpha a quarter of the way in with alpha on the border row, so a shadow of uniform
  // strength would fail.
  EXPECT_LT(Texel(stage, stage.Width() / 2, stage.Height() / 4)[3], Texel(stage, stage.Width() / 2, 0)[3]) << "darker towards the edge";
}

TEST(PageArtTest, TheThemePagePictureIsOpaqueAndLighterAtTheTopLeft) {
  const Engine::Texture& picture = *Art::ThemePageArt::Get().Background;
  int opaque = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) opaque += Texel(picture, x, y)[3] == 255 ? 1 : 0;
  EXPECT_EQ(opaque, picture.Width() * picture.Height());
  // Sampled slightly inside the corners. Blue has to differ by more than 0.1, so a flat picture
  // fails.
  const Engine::Color topLeft = Engine::SampleBilinear(picture, {0.02f, 0.02f});
  const Engine::Color bottomRight = Engine::SampleBilinear(picture, {0.98f, 0.98f});
  EXPECT_GT(topLeft.b, bottomRight.b + 0.1f);
}

}  // namespace
