#include "engine/core/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>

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

// The shortest decimal that reads back as the same float, so 0.15f is written "0.15" rather than
// the double 0.15000000596046448; exact in the rare case where the double reading would round away.
Json FloatToJson(float value) {
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double shortest = 0.0;
  const auto read = std::from_chars(buffer, written.ptr, shortest);
  if (written.ec != std::errc() || read.ec != std::errc() || static_cast<float>(shortest) != value) {
    shortest = static_cast<double>(value);
  }
  return shortest;
}

bool WriteAll(int fd, const std::string& text, std::string& error) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = "write failed: " + Describe(errno);
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool SyncFolder(const fs::path& folder, std::string& error) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open folder " + Quote(folder) + ": " + Describe(errno);
    return false;
  }
  // Some file systems cannot sync a folder (EINVAL); the rename is then as durable as it gets.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  if (!ok) error = "cannot sync folder " + Quote(folder) + ": " + Describe(errno);
  ::close(fd);
  return ok;
}

// Temporary file, sync, rename over the target, sync the folder: the target is always either the
// old file or the new one, complete.
bool WriteAndReplace(const fs::path& target, const std::string& text,
                     const SettingsStore::BeforeReplaceHook& beforeReplace, std::string& error) {
  const fs::path folder = FolderOf(target);
  std::error_code ignored;
  fs::create_directories(folder, ignored);  // a failure shows when the file is created

  fs::path temporary = target;
  temporary += ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + Quote(temporary) + ": " + Describe(errno);
    return false;
  }
  bool ok = WriteAll(fd, text, error);
  if (ok && ::fsync(fd) != 0) {
    error = "cannot sync " + Quote(temporary) + ": " + Describe(errno);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = "cannot close " + Quote(temporary) + ": " + Describe(errno);
    ok = false;
  }
  if (ok && beforeReplace) beforeReplace(temporary);
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    error = "cannot rename " + Quote(temporary) + " over " + Quote(target) + ": " + Describe(errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  return SyncFolder(folder, error);
}

// The whole file; false with `error` set when it cannot be read, true with `missing` when it is not there.
bool ReadFile(const fs::path& file, std::string& text, bool& missing, std::string& error) {
  missing = false;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      missing = true;
      return true;
    }
    error = Describe(errno);
    return false;
  }
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Describe(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(std::filesystem::path filePath) : path(std::move(filePath)) {
  if (path.empty()) return;
  Load();
}

void SettingsStore::Load() {
  std::string text;
  std::string error;
  bool missing = false;
  if (!ReadFile(path, text, missing, error)) {
    MoveAside("cannot be read (" + error + ")");
    return;
  }
  if (missing) return;

  const Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) {
    MoveAside("does not parse as JSON");
    return;
  }
  if (!document.is_object()) {
    MoveAside("is not a JSON object");
    return;
  }

  for (const auto& [key, entry] : document.items()) {
    if (entry.is_number_unsigned()) {
      const auto number = entry.get<std::uint64_t>();
      if (number <= static_cast<std::uint64_t>(INT_MAX)) {
        values[key] = static_cast<int>(number);
        continue;
      }
    } else if (entry.is_number_integer()) {
      const auto number = entry.get<std::int64_t>();
      if (number >= INT_MIN && number <= INT_MAX) {
        values[key] = static_cast<int>(number);
        continue;
      }
    } else if (entry.is_number_float()) {
      // Below the midpoint between FLT_MAX and the next power of two a double rounds to a finite
      // float; the shortest text of FLT_MAX itself ("3.4028235e+38") reads as a double just above it.
      const auto number = entry.get<double>();
      constexpr double kLargest = FLT_MAX;
      if (std::fabs(number) < 0x1.ffffffp+127) {
        values[key] = static_cast<float>(std::clamp(number, -kLargest, kLargest));
        continue;
      }
    } else if (entry.is_string()) {
      values[key] = entry.get<std::string>();
      continue;
    }
    Log::Warning("[Settings] skipping \"" + key + "\" in " + Quote(path) + ": a " + entry.type_name() +
                 " value " + entry.dump() + " is not an int, float or text the store can hold");
  }
}

void SettingsStore::MoveAside(const std::string& reason) {
  const std::string stem = path.string() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  fs::path aside = stem;
  std::error_code ec;
  for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = stem + "-" + std::to_string(n);

  if (::rename(path.c_str(), aside.c_str()) != 0) {
    saveRefused = true;
    Log::Warning("[Settings] " + Quote(path) + " " + reason + " and could not be moved aside (" + Describe(errno) +
                 "); starting with defaults and not saving over it");
    return;
  }
  std::string ignored;
  SyncFolder(FolderOf(path), ignored);
  Log::Warning("[Settings] " + Quote(path) + " " + reason + "; moved it aside to " + Quote(aside) +
               " and starting with defaults");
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
  bool refused = false;
  {
    std::lock_guard lock(mutex);
    refused = saveRefused;
    if (!refused) {
      Json document = Json::object();
      for (const auto& [key, value] : values) {
        std::visit(
            [&](const auto& v) {
              if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
                document[key] = FloatToJson(v);
              } else {
                document[key] = v;
              }
            },
            value);
      }
      text = document.dump(2) + "\n";
      hook = beforeReplace;
    }
  }
  if (refused) {
    Log::Warning("[Settings] not saving over " + Quote(path) + ": it could not be read and is kept as it is");
    return false;
  }
  std::string error;
  if (!WriteAndReplace(path, text, hook, error)) {
    Log::Warning("[Settings] could not save " + Quote(path) + ": " + error);
    return false;
  }
  return true;
}

}  // namespace Engine
