#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "engine/core/DurableFile.h"
#include "engine/core/SettingsFile.h"

namespace Engine {

// The persisted key-value settings: typed int / float / text values read with a default. The values
// live in memory; `Save` writes all of them to one JSON object file, {"best_score": 120,
// "GlimbIO_SkillRating": 0.15, "GlimbIO_RivalName": "Bob"}, whose JSON number kinds keep the types
// (a float is always written with a fraction or exponent, "2.0", so it reloads as a float).
//
// The store never loses or corrupts what it saved:
// - `Save` writes "<file>.tmp" beside the file, syncs it, renames it over the file and syncs the
//   folder, so after a crash at any point the file is either the old one or the new one, complete.
//   A failed save logs a warning and returns false; the values stay in memory.
// - Loading never blocks, crashes or runs out of memory, whatever the file (see SettingsFile). A
//   file that cannot be used at all (not JSON, not an object, not a regular file, too large, too
//   deep) is moved aside to "<file>.corrupt-<unix time>" (kept, never deleted) with one warning,
//   and the store starts empty. A file with some values the store cannot hold keeps the others:
//   each dropped value is named in a warning, the original is moved aside the same way and the
//   kept values are saved at once, so the next start is clean. If a file cannot be moved aside,
//   saving is refused so that it is not overwritten.
// - A folder the settings cannot be saved in is reported once, at start-up ("settings will not be
//   kept: <folder>: <reason>"); a failing save warns once until a save succeeds again.
// - Values JSON cannot hold are refused with a warning and the old value stays: non-finite floats,
//   texts (and keys) that are not valid UTF-8.
//
// Reads of the wrong type return the caller's default, with one exception: `GetFloat` on an int key
// returns the int converted, so a hand-edited "1" still reads as 1.0. `Set*` replaces a value of any
// type. All methods are thread-safe (workers of the platform stand-ins call them).
class SettingsStore {
 public:
  // A store that never touches the disk: `Save` does nothing and returns true.
  SettingsStore();
  // Loads `path` (a missing file is an empty store) and saves to it.
  explicit SettingsStore(std::filesystem::path path);
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  bool Save();

  bool IsInMemory() const { return path.empty(); }
  const std::filesystem::path& Path() const { return path; }

  // Test seam: called during `Save` after the temporary file is written and synced, before it is
  // renamed over the file (a test `_exit`s here to simulate a crash). Empty = none.
  using BeforeReplaceHook = DurableFile::BeforeReplace;
  void SetBeforeReplaceHook(BeforeReplaceHook hook);

 private:
  using Value = SettingsFile::Value;

  void Load();
  bool MoveAside(const std::string& reason, const std::string& outcome);
  void CheckFolderIsWritable();
  void Set(const std::string& key, Value value);

  const std::filesystem::path path;
  mutable std::mutex mutex;  // guards values, hook, saveRefused and saveWarned
  std::mutex saveMutex;      // one save at a time, each writing the newest values
  SettingsFile::Values values;
  BeforeReplaceHook beforeReplace;
  bool saveRefused = false;  // a corrupt file could not be moved aside
  bool saveWarned = false;   // the current saving trouble was reported already
};

}  // namespace Engine
