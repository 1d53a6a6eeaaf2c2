#include "Customization/SkinCatalog.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Customization::SkinCatalog;

enum class SkinKind { Flag, Striped, Textured, Solid };

struct ExpectedBand {
  std::uint8_t r, g, b;
  int amount;
};

struct ExpectedSkin {
  int id;
  SkinKind kind;
  const char* flag;
  int body;
  int antenna;
  std::vector<ExpectedBand> bands;
};

const std::vector<ExpectedSkin>& ExpectedSkins() {
  static const std::vector<ExpectedSkin> skins = {
#include "SkinCatalogExpected.inc"
  };
  return skins;
}

SkinKind KindOf(const SkinCatalog::SkinDefinition& skin) {
  if (skin.Flag) return SkinKind::Flag;
  if (skin.Body > 0) return SkinKind::Textured;
  if (skin.Antenna > 0) return SkinKind::Solid;
  return SkinKind::Striped;
}

Engine::Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

void ExpectColor(Engine::Color expected, Engine::Color actual) {
  EXPECT_FLOAT_EQ(expected.r, actual.r);
  EXPECT_FLOAT_EQ(expected.g, actual.g);
  EXPECT_FLOAT_EQ(expected.b, actual.b);
  EXPECT_FLOAT_EQ(expected.a, actual.a);
}

TEST(SkinCatalogTest, EverySkinMatchesTheTable) {
  const auto& skins = SkinCatalog::Skins();
  const auto& expected = ExpectedSkins();
  ASSERT_EQ(215, SkinCatalog::Count());
  ASSERT_EQ(expected.size(), skins.size());
  for (const ExpectedSkin& want : expected) {
    SCOPED_TRACE("skin " + std::to_string(want.id));
    const SkinCatalog::SkinDefinition& skin = skins[want.id];
    EXPECT_EQ(want.kind, KindOf(skin));
    if (want.flag) {
      EXPECT_EQ(want.flag, skin.Flag.value_or("<none>"));
    } else {
      EXPECT_FALSE(skin.Flag.has_value());
    }
    EXPECT_EQ(want.body, skin.Body);
    EXPECT_EQ(want.antenna, skin.Antenna);
    ASSERT_EQ(want.bands.size(), skin.Bands.size());
    for (std::size_t i = 0; i < want.bands.size(); ++i) {
      SCOPED_TRACE("band " + std::to_string(i));
      const ExpectedBand& band = want.bands[i];
      ExpectColor(FromBytes(band.r, band.g, band.b), skin.Bands[i].Color);
      EXPECT_EQ(band.amount, skin.Bands[i].Amount);
    }
  }
}

TEST(SkinCatalogTest, ClampIndexKeepsEveryIdInRange) {
  struct Case { int in, out; };
  const Case cases[] = {
      {INT_MIN, 0}, {-5, 0}, {-1, 0}, {0, 0}, {100, 100}, {214, 214}, {215, 214}, {999, 214}, {INT_MAX, 214},
  };
  for (const auto& c : cases) EXPECT_EQ(c.out, SkinCatalog::ClampIndex(c.in)) << "index " << c.in;
}

TEST(SkinCatalogTest, HasFlagForTheFirstSeventySkinsOnly) {
  for (int id = 0; id < SkinCatalog::Count(); ++id) EXPECT_EQ(id < 70, SkinCatalog::HasFlag(id)) << "skin " << id;
  EXPECT_TRUE(SkinCatalog::HasFlag(-1));
  EXPECT_FALSE(SkinCatalog::HasFlag(999));
}

}  // namespace
