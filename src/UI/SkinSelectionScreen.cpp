/*
 * Sorts the catalog into the page's tabs and decides what a skin is called and which one is loaded
 * from storage. The tab lists are built from the catalog once, on first use, and categories and
 * numbered names are looked up in them. A saved skin index passes through MigrateSavedSkin and
 * ClampIndex when it is loaded, so that callers get an index that fits the present catalog.
 */
#include "UI/SkinSelectionScreen.h"

#include <algorithm>

#include "Customization/SkinCatalog.h"
#include "Settings/StoredSettings.h"

namespace UI {
namespace {

using Customization::SkinCatalog;
using Settings::PlayerPrefsKeys;

// The values index CategoryWords, CategoryLabels and the tab lists, so the order must stay the
// same in all of them.
enum Tab { All = 0, Flags = 1, Stripes = 2, Patterns = 3, Antenna = 4 };

constexpr std::array<const char*, SkinSelectionScreen::TabCount> CategoryWords{"Snake", "Flag", "Stripes", "Pattern", "Antenna"};
constexpr std::array<const char*, SkinSelectionScreen::TabCount> CategoryLabels{"", "Flags", "Stripes", "Patterns", "Antenna"};

// Every catalog skin goes into exactly one of tabs 1..4, in id order; tab 0 is those four lists
// one after the other.
std::array<std::vector<int>, SkinSelectionScreen::TabCount> BuildTabs() {
  std::array<std::vector<int>, SkinSelectionScreen::TabCount> tabs;
  const auto& skins = SkinCatalog::Skins();
  for (int id = 0; id < static_cast<int>(skins.size()); ++id) {
    const SkinCatalog::SkinDefinition& skin = skins[static_cast<std::size_t>(id)];
    // The first match wins: a flag with an antenna goes to Flags, and a skin with none of the
    // three stays in Stripes.
    Tab tab = Stripes;
    if (skin.Flag) tab = Flags;
    else if (skin.Body > 0) tab = Patterns;
    else if (skin.Antenna > 0) tab = Antenna;
    tabs[tab].push_back(id);
  }
  for (int tab = Flags; tab <= Antenna; ++tab) tabs[All].insert(tabs[All].end(), tabs[tab].begin(), tabs[tab].end());
  return tabs;
}

const std::array<std::vector<int>, SkinSelectionScreen::TabCount>& Tabs() {
  static const auto tabs = BuildTabs();
  return tabs;
}

int PositionIn(const std::vector<int>& list, int skin) {
  const auto found = std::find(list.begin(), list.end(), skin);
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

// How far an id saved under the older catalog order moves: the old solid skins 0-9 went to the
// end, the striped 10-21 after the flags, the flags 22-91 to the front, the textured ones from 92
// just after the stripes.
int OldIdShift(int oldId) {
  // The old ranges land side by side without overlap: 22-91 on 0-69, 10-21 on 70-81, 92 and up
  // from 82 on, and 0-9 on 197-206.
  if (oldId < 10) return 197;
  if (oldId < 22) return 60;
  if (oldId <= 91) return -22;
  return -10;
}

}  // namespace

const std::vector<int>& SkinSelectionScreen::TabSkins(int tab) {
  static const std::vector<int> none;
  return tab >= 0 && tab < TabCount ? Tabs()[static_cast<std::size_t>(tab)] : none;
}

int SkinSelectionScreen::CategoryOf(int skin) {
  // All is left out of the search, since it holds each skin and would match first.
  for (int tab = Flags; tab <= Antenna; ++tab)
    if (PositionIn(Tabs()[static_cast<std::size_t>(tab)], skin) >= 0) return tab;
  return All;
}

std::string SkinSelectionScreen::SkinName(int skin) {
  const int id = SkinCatalog::ClampIndex(skin);
  const SkinCatalog::SkinDefinition& definition = SkinCatalog::Skins()[static_cast<std::size_t>(id)];
  if (definition.Flag) return *definition.Flag;
  const int category = CategoryOf(id);
  const int position = PositionIn(Tabs()[static_cast<std::size_t>(category)], id);
  // Positions start at 0 and the shown number at 1, so the third skin of Patterns reads "Pattern
  // 3".
  return std::string(CategoryWords[static_cast<std::size_t>(category)]) + " " + std::to_string(position + 1);
}

const char* SkinSelectionScreen::CategoryLabel(int skin) { return CategoryLabels[static_cast<std::size_t>(CategoryOf(skin))]; }

void SkinSelectionScreen::MigrateSavedSkin() {
  // The shift must run once per save: a second pass would take skin 70 to 48.
  if (Settings::Read(PlayerPrefsKeys::SkinCatalogVersion) > 1) return;
  if (Settings::IsStored(PlayerPrefsKeys::SkinId)) {
    const int oldId = Settings::Read(PlayerPrefsKeys::SkinId);
    Settings::Write(PlayerPrefsKeys::SkinId, SkinCatalog::ClampIndex(oldId + OldIdShift(oldId)));
  }
  // Written even when no skin is stored, or a skin chosen later would be shifted on the next load.
  Settings::Write(PlayerPrefsKeys::SkinCatalogVersion, 2);
  Engine::PlayerPrefs::Save();
}

int SkinSelectionScreen::LoadSavedSkinIndex() {
  MigrateSavedSkin();
  return SkinCatalog::ClampIndex(Settings::Read(PlayerPrefsKeys::SkinId));
}

void SkinSelectionScreen::ApplySavedSkin(Gameplay::SnakeActor& snake) const {
  if (arena) SkinCatalog::ApplyTo(snake, LoadSavedSkinIndex(), *arena);
}

}  // namespace UI
