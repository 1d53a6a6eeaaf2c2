/*
 * Exercises the static PlayerPrefs functions over an in-memory store and over a file, and the
 * switch between them. The current store is shared by the whole process, so each test chooses its
 * own and TearDown leaves an empty in-memory one behind.
 */
#include "engine/core/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

class PlayerPrefsTest : public ::testing::Test {
 protected:
  // Runs before the folder member is destroyed, so the file store is replaced while its directory
  // still exists.
  void TearDown() override { PlayerPrefs::UseInMemory(); }
  const TempFolder folder;
};

TEST_F(PlayerPrefsTest, InMemoryStoreForwardsEverythingAndNeverTouchesTheDisk) {
  PlayerPrefs::UseInMemory();
  EXPECT_TRUE(PlayerPrefs::Store()->IsInMemory());
  // A missing key yields the caller's default.
  EXPECT_EQ(PlayerPrefs::GetInt("launch_count", 4), 4);
  PlayerPrefs::SetInt("launch_count", 1);
  PlayerPrefs::SetFloat("rating", 0.25f);
  PlayerPrefs::SetString("name", "Ann");
  EXPECT_EQ(PlayerPrefs::GetInt("launch_count"), 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("rating"), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Ann");
  EXPECT_TRUE(PlayerPrefs::HasKey("name"));
  PlayerPrefs::DeleteKey("name");
  EXPECT_FALSE(PlayerPrefs::HasKey("name"));
  EXPECT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("launch_count"));
  // A fresh in-memory store starts empty.
  PlayerPrefs::SetInt("x", 1);
  PlayerPrefs::UseInMemory();
  EXPECT_FALSE(PlayerPrefs::HasKey("x"));
}

TEST_F(PlayerPrefsTest, OpenLoadsAndSavesTheFile) {
  const fs::path file = folder / "settings.json";
  PlayerPrefs::Open(file);
  EXPECT_EQ(PlayerPrefs::Store()->Path(), file);
  PlayerPrefs::SetInt("best_score", 77);
  ASSERT_TRUE(PlayerPrefs::Save());
  // Switching away drops the values held in memory, so the 77 read after reopening must come from
  // the file.
  PlayerPrefs::UseInMemory();
  EXPECT_FALSE(PlayerPrefs::HasKey("best_score"));
  PlayerPrefs::Open(file);
  EXPECT_EQ(PlayerPrefs::GetInt("best_score"), 77);
}

TEST_F(PlayerPrefsTest, WorkersKeepWorkingWhileAStoreIsReplaced) {
  PlayerPrefs::UseInMemory();
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([t] {
      for (int i = 0; i < 500; ++i) {
        PlayerPrefs::SetInt("w" + std::to_string(t), i);
        (void)PlayerPrefs::GetInt("w" + std::to_string(t));
      }
    });
  }
  // Replaces the store while four threads make 500 writes and reads each. A write may land in a
  // store that is then dropped, so no value is checked; finishing without a crash is the result.
  for (int i = 0; i < 50; ++i) PlayerPrefs::UseInMemory();
  for (auto& worker : workers) worker.join();
  SUCCEED();
}

}  // namespace
}  // namespace Engine
