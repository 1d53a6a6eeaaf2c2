#include "engine/core/SettingsStore.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/core/DurableFile.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

std::string Describe(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string Quote(const fs::path& p) { return "\"" + p.string() + "\""; }

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// JSON texts must be UTF-8; the library would refuse to write anything else at save time.
bool IsValidUtf8(const std::string& text) {
  try {
    (void)Json(text).dump();
    return true;
  } catch (const Json::exception&) {
    return false;
  }
}

// A key from the file as it may go into a log line: at most 60 bytes, cut at a character boundary,
// with control characters (a terminal's escape sequences) shown as '?'.
std::string Printable(const std::string& key) {
  constexpr std::size_t Shown = 60;
  std::size_t length = std::min(key.size(), Shown);
  while (length < key.size() && length > 0 && (static_cast<unsigned char>(key[length]) & 0xC0) == 0x80) --length;
  std::string shown = "\"";
  for (std::size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(key[i]);
    shown += c < 0x20 || c == 0x7F ? '?' : key[i];
  }
  shown += length < key.size() ? "...\" (" + std::to_string(key.size()) + " bytes)" : "\"";
  return shown;
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(std::filesystem::path filePath) : path(std::move(filePath)) {
  if (path.empty()) return;
  Load();
  if (!saveRefused) CheckFolderIsWritable();
}

void SettingsStore::Load() {
  SettingsFile::Contents contents = SettingsFile::Read(path);
  if (contents.Missing) return;
  if (!contents.Refusal.empty()) {
    MoveAside(contents.Refusal, "starting with defaults");
    return;
  }
  values = std::move(contents.Entries);
  if (contents.Skipped.empty()) return;

  // A few lines name what was dropped; a file of thousands of bad entries does not flood the log.
  constexpr std::size_t Named = 8;
  for (std::size_t i = 0; i < contents.Skipped.size() && i < Named; ++i) {
    const SettingsFile::Dropped& dropped = contents.Skipped[i];
    Log::Warning("[Settings] skipping " + Printable(dropped.Key) + " in " + Quote(path) + ": " + dropped.Description +
                 " is not an int, float or text the store can hold");
  }
  if (contents.Skipped.size() > Named) {
    Log::Warning("[Settings] skipping " + std::to_string(contents.Skipped.size() - Named) + " more values in " + Quote(path));
  }
  if (MoveAside("has values that cannot be read", "keeping the other " + std::to_string(values.size()))) Save();
}

bool SettingsStore::MoveAside(const std::string& reason, const std::string& outcome) {
  std::string whyNot;
  const std::optional<fs::path> aside = DurableFile::MoveAside(path, "corrupt", whyNot);
  if (!aside) {
    saveRefused = true;
    Log::Warning("[Settings] " + Quote(path) + " " + reason + " and could not be moved aside (" + whyNot + "); " +
                 outcome + "; settings will not be kept, so that it is not saved over");
    return false;
  }
  Log::Warning("[Settings] " + Quote(path) + " " + reason + "; moved it aside to " + Quote(*aside) + ", " + outcome);
  return true;
}

// Tried once at start-up by creating (and removing) a file of its own beside the settings, so that
// an unusable folder is reported before the first save rather than at every one.
void SettingsStore::CheckFolderIsWritable() {
  const fs::path folder = FolderOf(path);
  std::error_code error;
  fs::create_directories(folder, error);
  std::string probe = path.string() + ".probe-XXXXXX";
  const int fd = error ? -1 : ::mkostemp(probe.data(), O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    ::unlink(probe.c_str());
    return;
  }
  const std::string reason = error ? error.message() : Describe(errno);
  saveWarned = true;
  Log::Warning("[Settings] settings will not be kept: " + folder.string() + ": " + reason);
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
  std::lock_guard lock(mutex);
  const auto found = values.find(key);
  if (found == values.end()) return defaultValue;
  const int* value = std::get_if<int>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  std::lock_guard lock(mutex);
  const auto found = values.find(key);
  if (found == values.end()) return defaultValue;
  if (const float* value = std::get_if<float>(&found->second)) return *value;
  if (const int* value = std::get_if<int>(&found->second)) return static_cast<float>(*value);
  return defaultValue;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  std::lock_guard lock(mutex);
  const auto found = values.find(key);
  if (found == values.end()) return defaultValue;
  const std::string* value = std::get_if<std::string>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

void SettingsStore::Set(const std::string& key, Value value) {
  if (!IsValidUtf8(key)) {
    Log::Warning("[Settings] refusing a key that is not valid UTF-8");
    return;
  }
  std::lock_guard lock(mutex);
  values.insert_or_assign(key, std::move(value));
}

void SettingsStore::SetInt(const std::string& key, int value) { Set(key, value); }

void SettingsStore::SetFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) {
    Log::Warning("[Settings] refusing a non-finite float for \"" + key + "\"; keeping the old value");
    return;
  }
  Set(key, value);
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  if (!IsValidUtf8(value)) {
    Log::Warning("[Settings] refusing a text that is not valid UTF-8 for \"" + key + "\"; keeping the old value");
    return;
  }
  Set(key, value);
}

bool SettingsStore::HasKey(const std::string& key) const {
  std::lock_guard lock(mutex);
  return values.find(key) != values.end();
}

void SettingsStore::DeleteKey(const std::string& key) {
  std::lock_guard lock(mutex);
  values.erase(key);
}

void SettingsStore::DeleteAll() {
  std::lock_guard lock(mutex);
  values.clear();
}

void SettingsStore::SetBeforeReplaceHook(BeforeReplaceHook hook) {
  std::lock_guard lock(mutex);
  beforeReplace = std::move(hook);
}

bool SettingsStore::Save() {
  if (IsInMemory()) return true;
  // Holding saveMutex while taking the snapshot orders concurrent saves: the last one writes the newest values.
  std::lock_guard saveLock(saveMutex);
  std::string text;
  BeforeReplaceHook hook;
  {
    std::lock_guard lock(mutex);
    // The file that could not be moved aside was reported at start-up and is kept as it is.
    if (saveRefused) return false;
    text = SettingsFile::Format(values);
    hook = beforeReplace;
  }
  std::string error;
  const bool saved = DurableFile::Replace(path, text, error, hook);
  std::lock_guard lock(mutex);
  if (!saved && !saveWarned) Log::Warning("[Settings] could not save " + Quote(path) + ": " + error + "; not warning again until a save succeeds");
  saveWarned = !saved;
  return saved;
}

}  // namespace Engine
