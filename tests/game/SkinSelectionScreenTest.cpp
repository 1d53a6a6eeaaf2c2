/*
 * Covers what the skin page can do without a scene: sorting skin ids into tabs, naming skins, and
 * loading the saved id. The loading tests write preferences, call LoadSavedSkinIndex, then look at
 * both the returned id and what is left in storage. Two stored values decide the result together:
 * the id, and the version of the catalog order it was saved under. Preferences are shared by the
 * process, so the fixture resets process state around each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <numeric>
#include <string>
#include <vector>

#include "Customization/SkinCatalog.h"
#include "ProcessState.h"
#include "Settings/StoredSettings.h"
#include "UI/SkinSelectionScreen.h"
#include "engine/core/PlayerPrefs.h"

namespace {

using Customization::SkinCatalog;
using Engine::PlayerPrefs;
using Settings::PlayerPrefsKeys;
using UI::SkinSelectionScreen;

// Both ends are included, so Range(70, 81) holds 12 ids. A last below first - 1 would give a
// negative count, which becomes a huge size.
std::vector<int> Range(int first, int last) {
  std::vector<int> ids(static_cast<std::size_t>(last - first + 1));
  std::iota(ids.begin(), ids.end(), first);
  return ids;
}

class SkinSelectionScreenTest : public ::testing::Test {
 protected:
  SkinSelectionScreenTest() { ResetProcessState(); }
  ~SkinSelectionScreenTest() override { ResetProcessState(); }
};

TEST_F(SkinSelectionScreenTest, TabsSortTheCatalogIntoFlagsStripesPatternsAndAntennas) {
  ASSERT_EQ(215, SkinCatalog::Count());
  EXPECT_EQ(Range(0, 214), SkinSelectionScreen::TabSkins(0));
  // The four ranges hold 70 + 12 + 115 + 18 = 215 ids, so they cover the catalog with no gap or
  // overlap.
  EXPECT_EQ(Range(0, 69), SkinSelectionScreen::TabSkins(1));
  EXPECT_EQ(Range(70, 81), SkinSelectionScreen::TabSkins(2));
  EXPECT_EQ(Range(82, 196), SkinSelectionScreen::TabSkins(3));
  EXPECT_EQ(Range(197, 214), SkinSelectionScreen::TabSkins(4));
  EXPECT_TRUE(SkinSelectionScreen::TabSkins(-1).empty());
  EXPECT_TRUE(SkinSelectionScreen::TabSkins(5).empty());
}

TEST_F(SkinSelectionScreenTest, NamesAndCategoriesOfSkins) {
  // Rows at the first and last ids of a category catch an off-by-one. Numbers start at 1 within a
  // category: 196 is 196 - 82 + 1 = 115.
  const struct {
    int skin;
    int category;
    std::string name;
    std::string label;
  } cases[] = {
      {0, 1, *SkinCatalog::Skins()[0].Flag, "Flags"},
      {69, 1, *SkinCatalog::Skins()[69].Flag, "Flags"},
      {70, 2, "Stripes 1", "Stripes"},
      {81, 2, "Stripes 12", "Stripes"},
      {82, 3, "Pattern 1", "Patterns"},
      {93, 3, "Pattern 12", "Patterns"},
      {196, 3, "Pattern 115", "Patterns"},
      {197, 4, "Antenna 1", "Antenna"},
      {214, 4, "Antenna 18", "Antenna"},
      // Ids outside the catalog are in no tab; their name is the nearest skin's.
      {-1, 0, *SkinCatalog::Skins()[0].Flag, ""},
      {215, 0, "Antenna 18", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.category, SkinSelectionScreen::CategoryOf(c.skin)) << c.skin;
    EXPECT_EQ(c.name, SkinSelectionScreen::SkinName(c.skin)) << c.skin;
    EXPECT_EQ(c.label, SkinSelectionScreen::CategoryLabel(c.skin)) << c.skin;
  }
}

TEST_F(SkinSelectionScreenTest, IdsSavedUnderTheOlderCatalogOrderMoveOnce) {
  // Older ids 0-9 move by +197, 10-21 by +60, 22-91 by -22 and the rows from 92 by -10. Clamping
  // comes after the move: -3 becomes 194, while -1000 ends at 0.
  const struct {
    int stored;
    int expected;
  } cases[] = {
      {0, 197},   {5, 202},      {9, 206},    {10, 70},     {15, 75},        {21, 81},       {22, 0},
      {50, 28},   {91, 69},      {92, 82},    {95, 85},     {-3, 194},       {-1000, 0},     {100000, 214},
      {INT_MIN, 0}, {INT_MAX, 214},
  };
  for (const auto& c : cases) {
    // Without this the version 2 left by the previous row would make the next id count as current
    // and stay unmoved.
    PlayerPrefs::DeleteAll();
    Settings::Write(PlayerPrefsKeys::SkinId, c.stored);
    EXPECT_EQ(c.expected, SkinSelectionScreen::LoadSavedSkinIndex()) << c.stored;
    EXPECT_EQ(c.expected, Settings::Read(PlayerPrefsKeys::SkinId)) << c.stored;
    EXPECT_EQ(2, Settings::Read(PlayerPrefsKeys::SkinCatalogVersion)) << c.stored;
    // A second move would show here: 70, reached from old id 10, would be taken for an older id
    // and become 48.
    EXPECT_EQ(c.expected, SkinSelectionScreen::LoadSavedSkinIndex()) << "second load of " << c.stored;
  }
}

TEST_F(SkinSelectionScreenTest, CurrentOrderIdsAreOnlyClamped) {
  const struct {
    int stored;
    int expected;
  } cases[] = {{5, 5}, {214, 214}, {215, 214}, {-1, 0}, {INT_MIN, 0}, {INT_MAX, 214}};
  for (const auto& c : cases) {
    PlayerPrefs::DeleteAll();
    Settings::Write(PlayerPrefsKeys::SkinCatalogVersion, 2);
    Settings::Write(PlayerPrefsKeys::SkinId, c.stored);
    EXPECT_EQ(c.expected, SkinSelectionScreen::LoadSavedSkinIndex()) << c.stored;
    // The stored value itself is left as it was.
    EXPECT_EQ(c.stored, Settings::Read(PlayerPrefsKeys::SkinId)) << c.stored;
  }
}

TEST_F(SkinSelectionScreenTest, NothingSavedReadsAsTheFirstSkinAndMarksTheOrderCurrent) {
  // A missing id gives 0 and not 197, the value a stored old id 0 moves to. The version is still
  // written, so an id saved later is not moved.
  EXPECT_EQ(0, SkinSelectionScreen::LoadSavedSkinIndex());
  EXPECT_FALSE(Settings::IsStored(PlayerPrefsKeys::SkinId));
  EXPECT_EQ(2, Settings::Read(PlayerPrefsKeys::SkinCatalogVersion));
}

TEST_F(SkinSelectionScreenTest, ValuesOfTheWrongTypeReadAsTheirDefaults) {
  // A text version reads as the older order, so the id moves and the version becomes a number.
  Settings::Write(PlayerPrefsKeys::SkinId, 5);
  PlayerPrefs::SetString(PlayerPrefsKeys::SkinCatalogVersion.Name, "two");
  EXPECT_EQ(202, SkinSelectionScreen::LoadSavedSkinIndex());
  EXPECT_EQ(2, Settings::Read(PlayerPrefsKeys::SkinCatalogVersion));

  // Under the current order a text or real id reads as the first skin and stays stored.
  PlayerPrefs::SetString(PlayerPrefsKeys::SkinId.Name, "red");
  EXPECT_EQ(0, SkinSelectionScreen::LoadSavedSkinIndex());
  EXPECT_EQ("red", PlayerPrefs::GetString(PlayerPrefsKeys::SkinId.Name));
  PlayerPrefs::SetFloat(PlayerPrefsKeys::SkinId.Name, 3.5f);
  EXPECT_EQ(0, SkinSelectionScreen::LoadSavedSkinIndex());

  // Under the older order it reads as old id 0 and moves with it.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetString(PlayerPrefsKeys::SkinId.Name, "red");
  // A stored value of the wrong type still counts as saved, so it becomes 0 + 197 instead of the 0
  // given for a missing id.
  EXPECT_EQ(197, SkinSelectionScreen::LoadSavedSkinIndex());
}

}  // namespace
