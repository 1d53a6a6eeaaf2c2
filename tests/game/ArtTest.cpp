/*
 * Checks the pictures that the art library generates in code: flags, body patterns, antenna
 * ornaments, floor themes and basic shapes. The tests take the shared library from Library::Get,
 * read raw texture bytes through PixelAt, and compare them with the skin catalog, with each other
 * or with a fresh generation. Likeness is judged on the small grids made by Signature: body
 * patterns by correlation, ornaments by the mean difference of their alpha.
 */
#include "Art/Library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Art/BodyPatternArt.h"
#include "Art/FlagArt.h"
#include "Art/OrnamentArt.h"
#include "Art/ThemeArt.h"
#include "Customization/SkinCatalog.h"
#include "Utilities/ColorHsb.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace {

using Customization::SkinCatalog;

// The defaulted comparison also supplies equality, so a pixel can be a key in std::set and
// std::map and be compared directly by the test macros.
struct Rgba {
  std::uint8_t r, g, b, a;
  auto operator<=>(const Rgba&) const = default;
};

// Rows are packed without gaps at four bytes a pixel: in a texture 64 wide, x = 2 and y = 1 start
// at byte (64 + 2) * 4 = 264. Nothing checks the range, so callers must keep x and y inside the
// texture.
Rgba PixelAt(const Engine::Texture& texture, int x, int y) {
  const std::uint8_t* p = texture.Pixels() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.Width()) + static_cast<std::size_t>(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

Rgba FromColor(Engine::Color c) {
  // Rounding instead of truncating brings a channel stored as k / 255 back to k despite float
  // error. Channels must lie between 0 and 1, since a larger result would wrap in the byte.
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Rgba FromHex(std::uint32_t rgb) {
  // Each cast keeps the low eight bits, so 0xD80027 becomes 216, 0, 39. Alpha is fixed at 255
  // because the hex value has none.
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb), 255};
}

// Keeps the catalog's order, which the list test compares with FlagNames. The pointers refer to
// the catalog's own entries, so they are valid just as long as those stay in place.
std::vector<const SkinCatalog::SkinDefinition*> FlagSkins() {
  std::vector<const SkinCatalog::SkinDefinition*> skins;
  for (const auto& skin : SkinCatalog::Skins()) {
    if (skin.Flag) skins.push_back(&skin);
  }
  return skins;
}

// FlagNames and FlagSprites run in parallel, so the position of the name is also the index of the
// sprite. An unknown name gives null, which callers assert on before using the texture.
const Engine::Sprite* FlagSprite(const std::string& name) {
  const Art::Library& art = Art::Library::Get();
  const auto found = std::find(art.FlagNames.begin(), art.FlagNames.end(), name);
  return found == art.FlagNames.end() ? nullptr : art.FlagSprites[static_cast<std::size_t>(found - art.FlagNames.begin())];
}

// A coarse picture of an image: the mean of one channel (luminance or alpha) over each cell of a
// `cells` × `cells` grid.
std::vector<float> Signature(const Engine::Texture& texture, bool alpha, int cells) {
  std::vector<float> signature(static_cast<std::size_t>(cells * cells), 0.0f);
  // Whole-number division sets the cell size: 32 cells over 64 pixels are 2 x 2 blocks. When the
  // size does not divide evenly, the leftover columns and rows at the far edges are not sampled.
  const int cw = texture.Width() / cells;
  const int ch = texture.Height() / cells;
  for (int y = 0; y < cells * ch; ++y) {
    for (int x = 0; x < cells * cw; ++x) {
      const Rgba p = PixelAt(texture, x, y);
      // Luminance is multiplied by alpha, so a transparent pixel counts as black whatever colour
      // it stores.
      const float value = alpha ? p.a / 255.0f : (0.299f * p.r + 0.587f * p.g + 0.114f * p.b) / 255.0f * (p.a / 255.0f);
      // Each pixel adds its share of the cell's area, which leaves the mean in the cell without a
      // second pass.
      signature[static_cast<std::size_t>((y / ch) * cells + x / cw)] += value / static_cast<float>(cw * ch);
    }
  }
  return signature;
}

// Correlation of the two signatures inside the disc the patterns are drawn in: 1 means the same
// picture up to brightness and contrast.
float DiscCorrelation(const std::vector<float>& a, const std::vector<float>& b) {
  // The grid side is recovered from the length, for example 1024 cells give 32. Both signatures
  // must therefore have the same, square length.
  const int cells = static_cast<int>(std::lround(std::sqrt(static_cast<float>(a.size()))));
  std::vector<float> x;
  std::vector<float> y;
  for (int i = 0; i < cells * cells; ++i) {
    // Cell centres are mapped to the range -1 to 1. With 32 cells a side, the first lands at
    // -0.96875 and the last at 0.96875.
    const float u = (static_cast<float>(i % cells) + 0.5f) / (cells * 0.5f) - 1.0f;
    const float v = (static_cast<float>(i / cells) + 0.5f) / (cells * 0.5f) - 1.0f;
    // The limit applies to the squared radius, so cells up to about 0.894 of the disc's radius are
    // kept. The rim and the empty corners are common to the patterns and would push the
    // correlation up.
    if (u * u + v * v > 0.8f) continue;
    x.push_back(a[static_cast<std::size_t>(i)]);
    y.push_back(b[static_cast<std::size_t>(i)]);
  }
  const float n = static_cast<float>(x.size());
  float mx = 0, my = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    mx += x[i] / n;
    my += y[i] / n;
  }
  float sxy = 0, sxx = 0, syy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  // A flat picture has no variance and would divide by zero. Returning 1 counts it as a lookalike,
  // so a blank pattern fails the comparison test.
  return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 1.0f;
}

bool SamePixels(const Engine::Texture& a, const Engine::Texture& b) {
  const auto size = static_cast<std::size_t>(a.Width()) * static_cast<std::size_t>(a.Height()) * 4;
  // The dimensions are compared first, and the short circuit keeps std::equal from reading past
  // the end of a smaller second texture.
  return a.Width() == b.Width() && a.Height() == b.Height() && std::equal(a.Pixels(), a.Pixels() + size, b.Pixels());
}

TEST(ArtLibraryTest, ListsHaveTheShapesTheSceneTakes) {
  const Art::Library& art = Art::Library::Get();

  std::vector<std::string> catalogFlags;
  for (const auto* skin : FlagSkins()) catalogFlags.push_back(*skin->Flag);
  // Comparing whole vectors checks the order as well as the names.
  EXPECT_EQ(catalogFlags, art.FlagNames);
  ASSERT_EQ(70u, art.FlagSprites.size());

  // Pattern n sits at n - 1, for every body number the catalog uses.
  int highestBody = 0;
  for (const auto& skin : SkinCatalog::Skins()) highestBody = std::max(highestBody, skin.Body);
  // With both numbers at 115, looking a pattern up by Body - 1 stays in range: the highest body
  // uses index 114, the last one.
  ASSERT_EQ(115u, art.BodySkins.size());
  EXPECT_EQ(115, highestBody);

  // Indexed by the antenna number itself; 0 means no ornament and is never drawn.
  ASSERT_EQ(19u, art.AntennaSprites.size());
  EXPECT_EQ(nullptr, art.AntennaSprites[0]);
  EXPECT_EQ(18u, art.OrnamentShapes.size());
  // The set drops duplicates, so a size of 18 means that no two shapes share a name.
  EXPECT_EQ(18u, std::set<std::string>(art.OrnamentShapes.begin(), art.OrnamentShapes.end()).size());

  ASSERT_GE(art.Themes.size(), 6u);
  // This has to stop the test on failure, because the loop below uses one index for both lists.
  ASSERT_EQ(art.Themes.size(), art.ThemeSprites.size());
  std::set<std::string> themeNames;
  for (std::size_t i = 0; i < art.Themes.size(); ++i) {
    EXPECT_FALSE(art.Themes[i].Name.empty());
    themeNames.insert(art.Themes[i].Name);
    // Pointer equality: the sprite list must refer to the very floor that the theme holds, not to
    // a copy.
    EXPECT_EQ(art.Themes[i].Floor.get(), art.ThemeSprites[i]);
    EXPECT_NE(art.Themes[i].BorderColor, art.Themes[i].OutsideColor);
  }
  // The names must differ because each also forms the resource name, "T_Theme_" plus the name,
  // under which its floor is looked up.
  EXPECT_EQ(art.Themes.size(), themeNames.size());
}

// Every group pairs a sprite list with the resource names expected for it, in the same order, plus
// the size and scale they share. One loop can then check lookup, dimensions, pivot and coverage
// for all of them.
TEST(ArtLibraryTest, EveryImageHasItsSizeAndIsRegisteredUnderItsName) {
  const Art::Library& art = Art::Library::Get();
  struct Group {
    const char* what;
    std::vector<const Engine::Sprite*> sprites;
    std::vector<std::string> names;
    int width, height;
    float pixelsPerUnit;
  };
  std::vector<Group> groups;
  Group flags{"flag", art.FlagSprites, {}, Art::FlagArt::Width, Art::FlagArt::Height, Art::FlagArt::PixelsPerUnit};
  for (const std::string& name : art.FlagNames) flags.names.push_back("T_Flag_" + name);
  Group bodies{"body pattern", art.BodySkins, {}, 64, 64, 64.0f};
  // Numbers are padded to three digits, so 7 gives T_Body_007, 42 gives T_Body_042 and 115 gives
  // T_Body_115.
  for (int n = 1; n <= 115; ++n) bodies.names.push_back((n < 10 ? "T_Body_00" : n < 100 ? "T_Body_0" : "T_Body_") + std::to_string(n));
  // Slot 0 is null and is left out, so the first sprite of the group is antenna 1 and lines up
  // with T_Ornament_01.
  Group ornaments{"ornament", {art.AntennaSprites.begin() + 1, art.AntennaSprites.end()}, {}, 64, 64, 64.0f};
  for (int n = 1; n <= 18; ++n) ornaments.names.push_back((n < 10 ? "T_Ornament_0" : "T_Ornament_") + std::to_string(n));
  // 128 pixels at 32 pixels per unit make a tile 4 units wide.
  Group themes{"theme", art.ThemeSprites, {}, 128, 128, 32.0f};
  for (const auto& theme : art.Themes) themes.names.push_back("T_Theme_" + theme.Name);
  Group basics{"basic shape",
               {art.Shapes->Segment, art.Shapes->Shadow, art.Shapes->Eye, art.Shapes->Pupil, art.Shapes->Pellet, art.Shapes->Glow},
               {"T_Snake_Segment", "T_FX_SnakeShadow", "T_Snake_Eye", "T_Snake_Pupil", "T_Pellet", "T_FX_BoostGlow"},
               64,
               64,
               64.0f};
  for (const Group& group : {flags, bodies, ornaments, themes, basics}) {
    ASSERT_EQ(group.names.size(), group.sprites.size()) << group.what;
    for (std::size_t i = 0; i < group.sprites.size(); ++i) {
      SCOPED_TRACE(group.names[i]);
      const Engine::Sprite* sprite = group.sprites[i];
      ASSERT_NE(nullptr, sprite);
      // The lookup must return the same object that the library lists, so the pointers are
      // compared, not the pictures.
      EXPECT_EQ(sprite, Engine::Resources::LoadSprite(group.names[i]));
      EXPECT_EQ(group.width, sprite->GetTexture().Width());
      EXPECT_EQ(group.height, sprite->GetTexture().Height());
      EXPECT_EQ(group.pixelsPerUnit, sprite->PixelsPerUnit());
      EXPECT_EQ(0.5f, sprite->Pivot().x);
      EXPECT_EQ(0.5f, sprite->Pivot().y);
      int visible = 0;
      for (int y = 0; y < group.height; ++y) {
        for (int x = 0; x < group.width; ++x) visible += PixelAt(sprite->GetTexture(), x, y).a > 0 ? 1 : 0;
      }
      // For a 64 x 64 image the limit is 4096 / 10 = 409, so at least 410 pixels need some alpha.
      EXPECT_GT(visible, group.width * group.height / 10) << "almost empty";
    }
  }
}

TEST(ArtFlagTest, FlagsAreOpaqueAndPaintedInTheirSkinsColours) {
  const auto skins = FlagSkins();
  for (const auto* skin : skins) {
    SCOPED_TRACE(*skin->Flag);
    const Engine::Sprite* sprite = FlagSprite(*skin->Flag);
    ASSERT_NE(nullptr, sprite);
    const Engine::Texture& texture = sprite->GetTexture();
    std::set<Rgba> bands;
    for (const auto& band : skin->Bands) bands.insert(FromColor(band.Color));
    std::map<Rgba, int> counts;
    for (int y = 0; y < texture.Height(); ++y) {
      for (int x = 0; x < texture.Width(); ++x) {
        const Rgba p = PixelAt(texture, x, y);
        ASSERT_EQ(255, p.a);
        ++counts[p];
      }
    }
    const int total = texture.Width() * texture.Height();
    // Picks the entry with the highest count; the default comparison would order the pairs by
    // colour instead.
    const auto commonest = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_TRUE(bands.count(commonest->first)) << "the most common colour is not one of the skin's bands";
    for (const auto& [color, count] : counts) {
      // The 10% test is written as a multiplication so that it stays in whole numbers. Colours
      // covering less, such as those of small details, are free to differ from the bands.
      if (count * 10 >= total) {
        EXPECT_TRUE(bands.count(color)) << "a colour covering 10% is not one of the skin's bands";
      }
    }
  }
}

TEST(ArtFlagTest, FlagsShowTheirShapesWhereTheyBelong) {
  // Positions are fractions of the width and height, with y growing downwards: Germany is dark at
  // 0.1 and gold at 0.9. They must stay below 1, or the pixel index would fall outside the
  // texture.
  struct Probe {
    const char* flag;
    float x, y;
    std::uint32_t rgb;
  };
  // Several flags are probed twice to fix a direction or a stripe count. USA must be red in both
  // its first and its last stripe, and Greece must change from blue to white between 0.05 and 0.16
  // of the height.
  const Probe probes[] = {
      {"Japan", 0.5f, 0.5f, 0xD80027},       {"Japan", 0.05f, 0.05f, 0xF0F0F0},     {"France", 0.1f, 0.5f, 0x0052B4},
      {"France", 0.5f, 0.5f, 0xF0F0F0},      {"France", 0.9f, 0.5f, 0xD80027},      {"Germany", 0.5f, 0.1f, 0x2A2A2A},
      {"Germany", 0.5f, 0.9f, 0xFFDA44},     {"Canada", 0.5f, 0.55f, 0xD80027},     {"Canada", 0.5f, 0.05f, 0xF0F0F0},
      {"Canada", 0.05f, 0.5f, 0xD80027},     {"Sweden", 0.375f, 0.5f, 0xFFDA44},    {"Sweden", 0.1f, 0.1f, 0x0052B4},
      {"Switzerland", 0.5f, 0.5f, 0xF0F0F0}, {"Switzerland", 0.1f, 0.1f, 0xD80027}, {"UK", 0.5f, 0.5f, 0xD80027},
      {"USA", 0.7f, 0.02f, 0xD80027},        {"USA", 0.7f, 0.97f, 0xD80027},        {"Brazil", 0.5f, 0.2f, 0xFFDA44},
      {"Brazil", 0.05f, 0.05f, 0x6DA544},    {"India", 0.5f, 0.1f, 0xFF9811},       {"India", 0.5f, 0.9f, 0x6DA544},
      {"Pakistan", 0.1f, 0.5f, 0xF0F0F0},    {"Pakistan", 0.9f, 0.1f, 0x496E2D},    {"Greece", 0.9f, 0.05f, 0x338AF3},
      {"Greece", 0.9f, 0.16f, 0xF0F0F0},     {"Turkey", 0.1f, 0.5f, 0xD80027},      {"Finland", 0.36f, 0.1f, 0x0052B4},
      {"Finland", 0.8f, 0.2f, 0xF0F0F0},     {"Ukraine", 0.5f, 0.2f, 0x338AF3},     {"Ukraine", 0.5f, 0.8f, 0xFFDA44},
  };
  for (const Probe& probe : probes) {
    SCOPED_TRACE(std::string(probe.flag) + " at " + std::to_string(probe.x) + ", " + std::to_string(probe.y));
    const Engine::Sprite* sprite = FlagSprite(probe.flag);
    ASSERT_NE(nullptr, sprite);
    const Engine::Texture& texture = sprite->GetTexture();
    const Rgba p = PixelAt(texture, static_cast<int>(probe.x * texture.Width()), static_cast<int>(probe.y * texture.Height()));
    // The match is exact, so a new probe should sit well inside a flat area and not on a blended
    // edge.
    EXPECT_EQ(FromHex(probe.rgb), p);
  }
}

TEST(ArtBodyPatternTest, PatternsAreSegmentsInTheirSkinsColour) {
  const Art::Library& art = Art::Library::Get();
  const Engine::Texture& plain = art.Shapes->Segment->GetTexture();
  for (const auto& skin : SkinCatalog::Skins()) {
    // Body 0 stands for no pattern, and 0 - 1 cast to an unsigned index would point far outside
    // the list.
    if (skin.Body == 0) continue;
    SCOPED_TRACE("body " + std::to_string(skin.Body));
    const Engine::Texture& pattern = art.BodySkins[static_cast<std::size_t>(skin.Body - 1)]->GetTexture();
    float r = 0, g = 0, b = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const Rgba p = PixelAt(pattern, x, y);
        // Same disc and soft edge as the plain segment.
        ASSERT_EQ(PixelAt(plain, x, y).a, p.a) << x << ", " << y;
        // Weighting by alpha lets the soft edge count only as much as it covers.
        r += p.r * p.a;
        g += p.g * p.a;
        b += p.b * p.a;
      }
    }
    const float total = std::max({r, g, b});
    // Dividing by the largest sum brings the channels into the range 0 to 1. The hue is unaffected
    // because it depends on the ratios between them.
    const float mean = Utilities::ColorHsb::FromColor({r / total, g / total, b / total}).h;
    const float wanted = Utilities::ColorHsb::FromColor(skin.Bands.front().Color).h;
    const float turn = std::abs(mean - wanted);
    // Hue is a full turn from 0 to 1, so the shorter way round counts: 0.99 and 0.01 are 0.02
    // apart, not 0.98. The limit is two degrees.
    EXPECT_LT(std::min(turn, 1.0f - turn), 2.0f / 360.0f) << "hue away from the skin's colour";
  }
}

TEST(ArtBodyPatternTest, NoTwoPatternsLookAlike) {
  const Art::Library& art = Art::Library::Get();
  std::vector<std::vector<float>> signatures;
  for (const Engine::Sprite* sprite : art.BodySkins) signatures.push_back(Signature(sprite->GetTexture(), false, 32));
  for (std::size_t i = 0; i < signatures.size(); ++i) {
    for (std::size_t j = i + 1; j < signatures.size(); ++j) {
      // The absolute value also rejects a pattern that is the negative of another. With 115
      // patterns this loop compares 6555 pairs.
      EXPECT_LT(std::abs(DiscCorrelation(signatures[i], signatures[j])), 0.85f) << "patterns " << i + 1 << " and " << j + 1;
    }
  }
}

TEST(ArtOrnamentTest, OrnamentsAreTintableAndDifferInShape) {
  const Art::Library& art = Art::Library::Get();
  std::vector<std::vector<float>> masks;
  for (std::size_t n = 1; n < art.AntennaSprites.size(); ++n) {
    // Shape names start at index 0 but antenna sprites at 1, hence the shift by one.
    SCOPED_TRACE(art.OrnamentShapes[n - 1]);
    const Engine::Texture& texture = art.AntennaSprites[n]->GetTexture();
    for (int y = 0; y < texture.Height(); ++y) {
      for (int x = 0; x < texture.Width(); ++x) {
        const Rgba p = PixelAt(texture, x, y);
        // Pixels less than half opaque are skipped, so the colour rules apply to the body of the
        // shape and not to its faint edge.
        if (p.a < 128) continue;
        // Grey and light, so that the renderer's tint decides the colour.
        EXPECT_LE(std::abs(p.r - p.b), 8) << x << ", " << y;
        EXPECT_GE(p.g, 140) << x << ", " << y;
      }
    }
    // A clear corner shows that the shape sits on a transparent background.
    EXPECT_EQ(0, PixelAt(texture, 0, 0).a);
    masks.push_back(Signature(texture, true, 16));
  }
  for (std::size_t i = 0; i < masks.size(); ++i) {
    for (std::size_t j = i + 1; j < masks.size(); ++j) {
      float difference = 0;
      // The mean alpha difference over 16 x 16 cells. The limit of 0.05 equals about 13 of the 256
      // cells going from empty to full.
      for (std::size_t k = 0; k < masks[i].size(); ++k) difference += std::abs(masks[i][k] - masks[j][k]) / static_cast<float>(masks[i].size());
      EXPECT_GT(difference, 0.05f) << art.OrnamentShapes[i] << " and " << art.OrnamentShapes[j];
    }
  }
}

TEST(ArtThemeTest, ThemesRepeatWithoutASeam) {
  for (const auto& theme : Art::Library::Get().Themes) {
    SCOPED_TRACE(theme.Name);
    const Engine::Texture& texture = theme.Floor->GetTexture();
    EXPECT_EQ(Engine::WrapMode::Repeat, texture.Wrap);
    const int size = texture.Width();
    ASSERT_EQ(size, texture.Height());
    // How much the picture changes from one column (or row) to the next, summed along it.
    auto step = [&](int from, int to, bool columns) {
      float sum = 0;
      for (int i = 0; i < size; ++i) {
        const Rgba a = columns ? PixelAt(texture, from, i) : PixelAt(texture, i, from);
        const Rgba b = columns ? PixelAt(texture, to, i) : PixelAt(texture, i, to);
        // The opacity check rides along here: over all the calls below, `from` takes every column
        // and every row, so each pixel is covered.
        EXPECT_EQ(255, a.a);
        sum += static_cast<float>(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b));
      }
      return sum;
    };
    // Wrapping from the last column to the first must look like any step inside the tile; a seam
    // jumps between unrelated pixels, which differ more than neighbours ever do.
    for (const bool columns : {true, false}) {
      float largest = 0;
      // The range ends one short of the last column or row, which keeps the wrap step out of the
      // maximum it is judged against. A 128-pixel tile has 127 inner steps, and the wrap step goes
      // from 127 to 0.
      for (int k = 0; k + 1 < size; ++k) largest = std::max(largest, step(k, k + 1, columns));
      EXPECT_LE(step(size - 1, 0, columns), largest) << (columns ? "left and right edges" : "top and bottom edges");
    }
  }
}

TEST(ArtLibraryTest, BoostGlowFallsOffSmoothlyFromTheCentre) {
  const Engine::Sprite* glow = Art::Library::Get().Shapes->Glow;
  const Engine::Texture& texture = glow->GetTexture();
  EXPECT_EQ(Engine::WrapMode::Clamp, texture.Wrap);
  struct Sample {
    int row, column;
    std::uint8_t alpha;
  };
  // An even size has no middle pixel: the centre falls between 31 and 32, so both peak at 254 and
  // not 255. The corners and the middle of the top edge must be fully clear.
  for (const Sample& s : {Sample{31, 31, 254}, Sample{32, 32, 254}, Sample{16, 32, 133}, Sample{0, 0, 0}, Sample{0, 32, 0}, Sample{63, 63, 0}}) {
    // Samples name the row first while PixelAt takes x first, so the two are swapped here.
    const Rgba p = PixelAt(texture, s.column, s.row);
    // The colour stays white even where alpha is 0, so blending neighbouring texels at the rim
    // cannot bring in a dark fringe.
    EXPECT_EQ((Rgba{255, 255, 255, s.alpha}), p) << s.row << ", " << s.column;
  }
}

TEST(ArtLibraryTest, GenerationIsDeterministicAndFast) {
  // The first Get generated everything; a loose bound, so that sanitizer builds stay green.
  EXPECT_LT(Art::Library::Get().GenerationMilliseconds, 2000.0);

  // Flags are compared between two fresh runs. The other generators are compared with the images
  // the library already holds, so those also show that the held pixels have not changed since they
  // were made.
  const auto flags = Art::FlagArt::Generate();
  const auto again = Art::FlagArt::Generate();
  // Equal counts are asserted first because the loop indexes both results.
  ASSERT_EQ(flags.size(), again.size());
  for (std::size_t i = 0; i < flags.size(); ++i) EXPECT_TRUE(SamePixels(flags[i].Sprite->GetTexture(), again[i].Sprite->GetTexture())) << flags[i].Name;

  const auto patterns = Art::BodyPatternArt::Generate();
  const auto& kept = Art::Library::Get().BodySkins;
  for (std::size_t i = 0; i < patterns.size(); ++i) EXPECT_TRUE(SamePixels(patterns[i]->GetTexture(), kept[i]->GetTexture())) << i + 1;

  const auto ornaments = Art::OrnamentArt::Generate();
  for (std::size_t i = 0; i < ornaments.size(); ++i) {
    // Generated ornaments start at index 0, while the library keeps slot 0 empty, so ornament i is
    // found at i + 1.
    EXPECT_TRUE(SamePixels(ornaments[i].Sprite->GetTexture(), Art::Library::Get().AntennaSprites[i + 1]->GetTexture())) << ornaments[i].Shape;
  }

  const auto themes = Art::ThemeArt::Generate();
  for (std::size_t i = 0; i < themes.size(); ++i) {
    EXPECT_TRUE(SamePixels(themes[i].Floor->GetTexture(), Art::Library::Get().ThemeSprites[i]->GetTexture())) << themes[i].Name;
  }
}

}  // namespace
