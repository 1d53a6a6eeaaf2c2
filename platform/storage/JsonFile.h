#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace Platform {

// One JSON document file of a platform stand-in (a profile, a plan of notifications). Saving writes
// "<file>.tmp", syncs it and renames it over the file, so a crash leaves the old file or the new
// one, complete. Loading a file that cannot be read, does not parse or is not an object moves it
// aside to "<file>.corrupt-<unix time>" (kept, never deleted) with a warning, and gives an empty
// object; if it cannot be moved aside, `IsWritable` turns false so that it is never overwritten.
class JsonFile {
 public:
  // `area` starts every warning ("[Reminders] ", "[GameServices] ").
  JsonFile(std::filesystem::path path, std::string area);

  // The document, an empty object when the file is missing or was moved aside.
  nlohmann::json Load();
  // False (with a warning) when the file could not be written; the old file then stays.
  bool Save(const nlohmann::json& document);
  bool IsWritable() const { return writable; }
  const std::filesystem::path& Path() const { return path; }

 private:
  void MoveAside(const std::string& reason);

  std::filesystem::path path;
  std::string area;
  bool writable = true;
};

}  // namespace Platform
