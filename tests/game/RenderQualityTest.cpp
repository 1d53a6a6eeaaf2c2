/*
 * Drives the quality switch through starting, toggling and restarting, and checks three results
 * side by side: the label text, the floor filter and the number in the settings file. Make binds
 * the label and filter callbacks to vectors, so a test can assert how often each was called as
 * well as with what. The selected quality lives in statics that outlast a switch, so the fixture
 * resets them around each test, and a test resets them itself to stand for a new launch.
 */
#include "Utilities/RenderQuality.h"
#include "Settings/PlayerPrefsKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Engine::FilterMode;
using Engine::PlayerPrefs;
using Utilities::RenderQuality;

// The switch on a bare scene, its label and floor bound to recorders, the settings store in a
// temporary folder so that flushing is visible on disk.
class RenderQualityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RenderQuality::ResetStatics();
    PlayerPrefs::Open(folder / "settings.json");
  }

  // Leaves the file-backed store while the folder still exists, since the members are destroyed
  // only after TearDown.
  void TearDown() override {
    RenderQuality::ResetStatics();
    PlayerPrefs::UseInMemory();
  }

  // The callbacks are bound before StartPending, so what the switch shows on starting is recorded
  // as the first entry.
  RenderQuality* Make() {
    auto* quality = scene.CreateObject("QualityButton")->AddComponent<RenderQuality>();
    quality->label = [this](const std::string& text) { labels.push_back(text); };
    quality->targetMaterial = [this](FilterMode mode) { filters.push_back(mode); };
    scene.StartPending();
    return quality;
  }

  // What a fresh start of the game finds in the settings file.
  int StoredOnDisk() {
    // Reopening reads the file again, so a toggle that changed only memory would not show. The
    // default of -1 tells "never written" from a stored 0 (SD) or 1 (HD).
    PlayerPrefs::Open(folder / "settings.json");
    return PlayerPrefs::GetInt(Settings::PlayerPrefsKeys::HighQuality.Name, -1);
  }

  const TempFolder folder;
  Engine::Scene scene;
  std::vector<std::string> labels;
  std::vector<FilterMode> filters;
};

TEST_F(RenderQualityTest, StartsInHighQualityWithoutWritingAnything) {
  Make();
  EXPECT_EQ(labels, std::vector<std::string>{"HD"});
  EXPECT_EQ(filters, std::vector<FilterMode>{FilterMode::Bilinear});
  EXPECT_TRUE(RenderQuality::HighQualitySelected());
  EXPECT_EQ(StoredOnDisk(), -1);
}

TEST_F(RenderQualityTest, EachToggleFlipsTheFloorFilterAndFlushesTheChoice) {
  RenderQuality* quality = Make();
  struct ToggleCase {
    const char* label;
    FilterMode filter;
    int stored;
  };
  // The third toggle returns to SD, which shows that the switch alternates.
  const ToggleCase toggles[] = {{"SD", FilterMode::Point, 0}, {"HD", FilterMode::Bilinear, 1}, {"SD", FilterMode::Point, 0}};
  for (const ToggleCase& t : toggles) {
    SCOPED_TRACE(t.label);
    quality->ToggleQuality();
    EXPECT_EQ(labels.back(), t.label);
    EXPECT_EQ(filters.back(), t.filter);
    EXPECT_EQ(StoredOnDisk(), t.stored);
    EXPECT_TRUE(RenderQuality::IsHighQuality()) << "snake drawing always takes the high-quality path";
  }
}

TEST_F(RenderQualityTest, ANewStartIgnoresTheStoredChoice) {
  Make()->ToggleQuality();
  ASSERT_EQ(StoredOnDisk(), 0);

  RenderQuality::ResetStatics();
  labels.clear();
  filters.clear();
  Make();
  EXPECT_EQ(labels, std::vector<std::string>{"HD"});
  EXPECT_EQ(filters, std::vector<FilterMode>{FilterMode::Bilinear});
}

TEST_F(RenderQualityTest, AnUnboundSwitchStillToggles) {
  // Make is bypassed because it would bind both callbacks.
  auto* quality = scene.CreateObject("QualityButton")->AddComponent<RenderQuality>();
  scene.StartPending();
  quality->ToggleQuality();
  EXPECT_FALSE(RenderQuality::HighQualitySelected());
  EXPECT_EQ(StoredOnDisk(), 0);
}

}  // namespace
