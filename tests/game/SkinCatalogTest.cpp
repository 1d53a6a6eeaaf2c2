#include "Customization/SkinCatalog.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ArenaFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace {

using Customization::SkinCatalog;

// The catalog stores no kind; KindOf works it out from which fields of a skin are filled in.
enum class SkinKind { Flag, Striped, Textured, Solid };

// One stripe of the pattern: its colour as bytes and its amount, compared with the catalog's band
// at the same position.
struct ExpectedBand {
  std::uint8_t r, g, b;
  int amount;
};

// The expected row for one skin. The id is also its index in the catalog, a null flag means that
// the skin has none, and body and antenna count from 1, with 0 for none.
struct ExpectedSkin {
  int id;
  SkinKind kind;
  const char* flag;
  int body;
  int antenna;
  std::vector<ExpectedBand> bands;
};

// The rows are pulled in as initialisers from a separate file and built once, at the first call,
// so callers can keep the reference.
const std::vector<ExpectedSkin>& ExpectedSkins() {
  static const std::vector<ExpectedSkin> skins = {
#include "SkinCatalogExpected.inc"
  };
  return skins;
}

// The first match decides, so the order matters: a skin with a flag counts as Flag whatever else
// it has, and Striped is what remains when flag, body and antenna are all absent.
SkinKind KindOf(const SkinCatalog::SkinDefinition& skin) {
  if (skin.Flag) return SkinKind::Flag;
  if (skin.Body > 0) return SkinKind::Textured;
  if (skin.Antenna > 0) return SkinKind::Solid;
  return SkinKind::Striped;
}

// Bytes map to the range 0 to 1 with full opacity, so 255 becomes 1.0 and 51 becomes 0.2.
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
  // The literal pins the size of the catalog, so a skin added to or dropped from both lists is
  // still noticed. The size check after it must also hold before the loop indexes by id.
  ASSERT_EQ(215, SkinCatalog::Count());
  ASSERT_EQ(expected.size(), skins.size());
  for (const ExpectedSkin& want : expected) {
    SCOPED_TRACE("skin " + std::to_string(want.id));
    const SkinCatalog::SkinDefinition& skin = skins[want.id];
    EXPECT_EQ(want.kind, KindOf(skin));
    if (want.flag) {
      // A missing flag turns into a readable mismatch here instead of an access to an empty
      // optional.
      EXPECT_EQ(want.flag, skin.Flag.value_or("<none>"));
    } else {
      EXPECT_FALSE(skin.Flag.has_value());
    }
    EXPECT_EQ(want.body, skin.Body);
    EXPECT_EQ(want.antenna, skin.Antenna);
    // Fatal, because the loop below uses the expected length to index the catalog's bands.
    ASSERT_EQ(want.bands.size(), skin.Bands.size());
    for (std::size_t i = 0; i < want.bands.size(); ++i) {
      SCOPED_TRACE("band " + std::to_string(i));
      const ExpectedBand& band = want.bands[i];
      ExpectColor(FromBytes(band.r, band.g, band.b), skin.Bands[i].Color);
      EXPECT_EQ(band.amount, skin.Bands[i].Amount);
    }
  }
}

// The last id is 214, so 215 is the first value to be pulled back; the two integer limits show
// that the clamp itself does not overflow.
TEST(SkinCatalogTest, ClampIndexKeepsEveryIdInRange) {
  struct Case { int in, out; };
  const Case cases[] = {
      {INT_MIN, 0}, {-5, 0}, {-1, 0}, {0, 0}, {100, 100}, {214, 214}, {215, 214}, {999, 214}, {INT_MAX, 214},
  };
  for (const auto& c : cases) EXPECT_EQ(c.out, SkinCatalog::ClampIndex(c.in)) << "index " << c.in;
}

// Ids outside the range are clamped before the lookup: -1 is answered as skin 0, which has a flag,
// and 999 as skin 214, which has none.
TEST(SkinCatalogTest, HasFlagForTheFirstSeventySkinsOnly) {
  for (int id = 0; id < SkinCatalog::Count(); ++id) {
    EXPECT_EQ(id < 70, SkinCatalog::HasFlag(id)) << "skin " << id;
  }
  EXPECT_TRUE(SkinCatalog::HasFlag(-1));
  EXPECT_FALSE(SkinCatalog::HasFlag(999));
}

// The colour as "#RRGGBB", so that failures read like the skin list.
std::string HexOf(Engine::Color color) {
  // Rounding undoes the division by 255; plain truncation could turn a value that lands just under
  // a whole number into the byte below it.
  const auto byte = [](float channel) { return static_cast<int>(std::lround(channel * 255.0f)); };
  // Exactly the hash sign, six digits and the terminator. Channels must lie between 0 and 1, since
  // a longer number would be cut off.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
  return text;
}

std::vector<std::string> HexesOf(const std::vector<Engine::Color>& colors) {
  std::vector<std::string> hexes;
  for (Engine::Color color : colors) hexes.push_back(HexOf(color));
  return hexes;
}

// Images the director hands out. The catalog only passes them on, so one shared texture will do;
// they live for the whole run because the scene's snakes keep pointers to them until teardown.
const Engine::Sprite* NamedSprite(const std::string& name) {
  static const auto texture = std::make_shared<Engine::Texture>("skin-test", 4, 4);
  // Holds pointers, not sprites, so that growing the vector leaves the addresses already handed
  // out valid.
  static std::vector<std::unique_ptr<Engine::Sprite>> sprites;
  // The same name gives back the same sprite, which lets the tests compare pointers with what a
  // snake received.
  for (const auto& sprite : sprites) {
    if (sprite->Name() == name) return sprite.get();
  }
  const Engine::Rect whole{0, 0, 4, 4};
  sprites.push_back(std::make_unique<Engine::Sprite>(name, texture, whole, Engine::Vector2{0.5f, 0.5f}, 4.0f));
  return sprites.back().get();
}

// The real arena with the director's image lists filled as the scene would: all 115 body images,
// and flag images for three countries (so every other flag skin has none), plus one snake cloned
// from the template.
class SkinCatalogApplyTest : public ArenaFixture {
 protected:
  SkinCatalogApplyTest() {
    // Stand-in images that name themselves, in place of the generated ones the scene installs.
    director->Arena.BodySkins.clear();
    director->Arena.FlagSprites.clear();
    // Image numbers start at 1 while the list starts at 0, so "body19" sits at index 18.
    for (int number = 1; number <= 115; ++number) {
      director->Arena.BodySkins.push_back(NamedSprite("body" + std::to_string(number)));
    }
    // Names and sprites are parallel lists: a flag's position among the names is the position of
    // its image.
    director->Arena.FlagNames = {"Australia", "India", "USA"};
    for (const std::string& name : director->Arena.FlagNames) {
      director->Arena.FlagSprites.push_back(NamedSprite("flag " + name));
    }
    snake = director->CloneSnake();
  }

  void Apply(int index) { SkinCatalog::ApplyTo(*snake, index, director->Arena); }

  // Checks the pattern, its shades and the base colour together: the shades equal the pattern
  // colours, and the base is the first of them. The expected list must not be empty.
  void ExpectColours(const std::vector<std::string>& expected) {
    EXPECT_EQ(expected, HexesOf(snake->PatternColors));
    EXPECT_EQ(expected, HexesOf(snake->PatternShadeColors));
    EXPECT_EQ(expected.front(), HexOf(snake->BaseColor));
  }

  Gameplay::SnakeActor* snake = nullptr;
};

TEST_F(SkinCatalogApplyTest, FlagSkinRepeatsEachBandAndFliesItsFlag) {
  Apply(8);
  EXPECT_EQ(8, snake->SkinIndex);
  // The runs are 5, 4, 2, 1 and 5 long, 17 colours in all. The same white appears in two separate
  // runs, so the order of the bands matters and equal colours are not merged.
  ExpectColours({"#FF9811", "#FF9811", "#FF9811", "#FF9811", "#FF9811", "#F0F0F0", "#F0F0F0", "#F0F0F0",
                 "#F0F0F0", "#0052B4", "#0052B4", "#F0F0F0", "#6DA544", "#6DA544", "#6DA544", "#6DA544",
                 "#6DA544"});
  EXPECT_EQ(NamedSprite("flag India"), snake->FlagSprite);
  EXPECT_EQ(0, snake->AntennaIndex);
  EXPECT_EQ(nullptr, snake->BodySprite);
}

TEST_F(SkinCatalogApplyTest, FlagSkinWithoutItsImageKeepsItsColoursAndHasNoAntenna) {
  director->Arena.FlagSprites.pop_back();  // "USA" is still named but has no image any more
  struct Case { int id; const char* firstColour; std::size_t colours; };
  // Covers both ways to lack an image. "USA" is found at index 2 of the names, past the end of the
  // two sprites left; the other flag is missing from the names altogether.
  const Case cases[] = {{1, "#6DA544", 12}, {21, "#D80027", 16}};  // "Brazil" is not named at all
  for (const auto& c : cases) {
    SCOPED_TRACE("skin " + std::to_string(c.id));
    Apply(197);  // a solid skin's ornament must not survive
    Apply(c.id);
    EXPECT_EQ(nullptr, snake->FlagSprite);
    EXPECT_EQ(0, snake->AntennaIndex);
    EXPECT_EQ(c.colours, snake->PatternColors.size());
    EXPECT_EQ(c.firstColour, HexOf(snake->BaseColor));
  }
}

TEST_F(SkinCatalogApplyTest, TexturedSkinShowsItsBodyImageOverItsColour) {
  Apply(100);
  EXPECT_EQ(NamedSprite("body19"), snake->BodySprite);
  ExpectColours({"#0BDA72"});
  EXPECT_EQ(0, snake->AntennaIndex);
  EXPECT_EQ(nullptr, snake->FlagSprite);

  // Leaves "body1" to "body18", so the image this skin wants is the first one past the end. The
  // snake then gets no image but keeps its colour.
  director->Arena.BodySkins.resize(18);
  Apply(100);
  EXPECT_EQ(nullptr, snake->BodySprite);
  ExpectColours({"#0BDA72"});
}

TEST_F(SkinCatalogApplyTest, SolidSkinCarriesItsOrnament) {
  Apply(197);
  ExpectColours({"#3DDC97"});
  EXPECT_EQ(1, snake->AntennaIndex);
  EXPECT_EQ(nullptr, snake->FlagSprite);
  EXPECT_EQ(nullptr, snake->BodySprite);
}

TEST_F(SkinCatalogApplyTest, OutOfRangeIndicesApplyTheNearestEnd) {
  Apply(-5);
  // The snake records the clamped index, not the one that was asked for.
  EXPECT_EQ(0, snake->SkinIndex);
  EXPECT_EQ(NamedSprite("flag Australia"), snake->FlagSprite);
  EXPECT_EQ(11u, snake->PatternColors.size());

  Apply(999);
  EXPECT_EQ(214, snake->SkinIndex);
  ExpectColours({"#43AA8B"});
  EXPECT_EQ(18, snake->AntennaIndex);
  EXPECT_EQ(nullptr, snake->FlagSprite);
}

TEST_F(SkinCatalogApplyTest, EachSkinReplacesEverythingThePreviousOneSet) {
  // Puts a stray colour on the snake first. If Apply only appended, the count below would be 18
  // instead of 17.
  snake->AddPatternColor({1, 0, 0});
  Apply(8);
  EXPECT_EQ(17u, snake->PatternColors.size());
  EXPECT_EQ("#FF9811", HexOf(snake->PatternShadeColors.front()));

  Apply(100);
  ExpectColours({"#0BDA72"});
  EXPECT_EQ(nullptr, snake->FlagSprite);

  Apply(197);
  ExpectColours({"#3DDC97"});
  EXPECT_EQ(nullptr, snake->BodySprite);
  EXPECT_EQ(1, snake->AntennaIndex);

  // Back to a flag skin after a solid one, so the ornament has to be reset to 0 as well as the
  // single colour replaced.
  Apply(0);
  EXPECT_EQ(11u, snake->PatternColors.size());
  EXPECT_EQ(0, snake->AntennaIndex);
  EXPECT_EQ("#0052B4", HexOf(snake->BaseColor));
}

TEST_F(SkinCatalogApplyTest, KeepsTheSnakesColourStorage) {
  // Starts with the longest pattern of the three, 17 colours, so the later ones with 1, 16 and 17
  // fit the storage it reserved. Equal addresses and capacities then show that Apply refills the
  // vectors in place; assigning freshly built ones would move the data.
  Apply(8);
  const Engine::Color* colors = snake->PatternColors.data();
  const Engine::Color* shades = snake->PatternShadeColors.data();
  const std::size_t colorCapacity = snake->PatternColors.capacity();
  const std::size_t shadeCapacity = snake->PatternShadeColors.capacity();
  for (int id : {100, 21, 8}) {
    SCOPED_TRACE("skin " + std::to_string(id));
    Apply(id);
    EXPECT_EQ(colors, snake->PatternColors.data());
    EXPECT_EQ(shades, snake->PatternShadeColors.data());
    EXPECT_EQ(colorCapacity, snake->PatternColors.capacity());
    EXPECT_EQ(shadeCapacity, snake->PatternShadeColors.capacity());
  }
}

}  // namespace
