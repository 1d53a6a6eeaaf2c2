#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/SettingsStore.h"

namespace Engine {

// The process-wide access point to the settings store: every call goes to the store opened last.
// The game opens "<data folder>/settings.json" at start-up; until then (and after `UseInMemory`)
// calls go to a store that never touches the disk. Thread-safe, like the store itself.
class PlayerPrefs {
 public:
  // Loads `path` and makes it the current store. Values of the previous store that were not saved
  // are dropped with it.
  static void Open(const std::filesystem::path& path);
  // A fresh, empty store that never touches the disk (`Save` returns true): tests and benchmarks.
  static void UseInMemory();
  // The current store itself, kept alive by the caller even if another store is opened meanwhile.
  static std::shared_ptr<SettingsStore> Store();

  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static bool Save();
};

}  // namespace Engine
