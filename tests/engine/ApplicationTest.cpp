/*
 * Pins down how Application picks its persistent data folder, frame rate target and memory size.
 * These settings sit behind static functions, so they outlive a test; the fixture puts them back
 * in TearDown. Environment changes are held in locals of a test body, so they are undone before
 * TearDown runs. Each fixture owns a temporary folder that stands in for the home or XDG
 * directory.
 */
#include "engine/core/Application.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "tests/support/TempFolder.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the test's lifetime and puts the old value back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* variable, const char* value) : name(variable) {
    // The old value is copied into a string because setenv may invalidate the pointer that getenv
    // returned. An unset variable leaves the optional empty, which the destructor tells apart from
    // a set but empty one.
    if (const char* old = std::getenv(variable)) previous = old;
    if (value != nullptr) {
      ::setenv(variable, value, 1);
    } else {
      ::unsetenv(variable);
    }
  }
  ~ScopedEnvironment() {
    if (previous) {
      ::setenv(name, previous->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; string literals do.
  const char* name;
  std::optional<std::string> previous;
};

class ApplicationTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Application::SetPersistentDataPath({});
    Application::SetSystemMemorySizeMB(-1);
    Application::SetTargetFrameRate(60);
  }
  // Must stay declared before folder, whose initializer reads it.
  const TempFolder scratch;
  const fs::path folder = scratch.Path();
};

TEST_F(ApplicationTest, DataPathFollowsXdgDataHome) {
  ScopedEnvironment xdg("XDG_DATA_HOME", folder.c_str());
  // Comes after the environment change, so that the path is chosen under the new variables.
  Application::SetPersistentDataPath({});
  EXPECT_EQ(Application::PersistentDataPath(), folder / "glimbio");
  EXPECT_TRUE(fs::is_directory(folder / "glimbio"));
}

TEST_F(ApplicationTest, DataPathFallsBackToHome) {
  ScopedEnvironment xdg("XDG_DATA_HOME", nullptr);
  ScopedEnvironment home("HOME", folder.c_str());
  Application::SetPersistentDataPath({});
  EXPECT_EQ(Application::PersistentDataPath(), folder / ".local" / "share" / "glimbio");
  EXPECT_TRUE(fs::is_directory(folder / ".local" / "share" / "glimbio"));
}

TEST_F(ApplicationTest, RelativeXdgDataHomeIsIgnored) {
  ScopedEnvironment xdg("XDG_DATA_HOME", "relative/data");
  ScopedEnvironment home("HOME", folder.c_str());
  Application::SetPersistentDataPath({});
  EXPECT_EQ(Application::PersistentDataPath(), folder / ".local" / "share" / "glimbio");
}

TEST_F(ApplicationTest, ChosenDataPathIsCreatedOnFirstUse) {
  const fs::path chosen = folder / "a" / "b";
  Application::SetPersistentDataPath(chosen);
  // Setting a path creates nothing; the getter call below makes both levels.
  EXPECT_FALSE(fs::exists(chosen));
  EXPECT_EQ(Application::PersistentDataPath(), chosen);
  EXPECT_TRUE(fs::is_directory(chosen));
}

TEST_F(ApplicationTest, TargetFrameRateDefaultsToSixty) {
  EXPECT_EQ(Application::TargetFrameRate(), 60);
  Application::SetTargetFrameRate(30);
  EXPECT_EQ(Application::TargetFrameRate(), 30);
}

TEST_F(ApplicationTest, SystemMemoryIsMeasuredAndCanBeOverridden) {
  const int measured = Application::SystemMemorySizeMB();
  EXPECT_GE(measured, 0);
  if (fs::exists("/proc/meminfo")) {
    EXPECT_GT(measured, 0);
  }
  Application::SetSystemMemorySizeMB(1536);
  EXPECT_EQ(Application::SystemMemorySizeMB(), 1536);
  // -1 drops the override, so the measured size comes back.
  Application::SetSystemMemorySizeMB(-1);
  EXPECT_EQ(Application::SystemMemorySizeMB(), measured);
}

}  // namespace
}  // namespace Engine
