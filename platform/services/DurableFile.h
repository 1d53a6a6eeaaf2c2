#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Platform {

// The few file steps the service stand-ins need to never lose or half-write what they keep.
struct DurableFile {
  // Temporary file, sync, rename over `target`, sync the folder: `target` is always either the old
  // file or the new one, complete. False with `error` set when it could not.
  static bool Replace(const std::filesystem::path& target, const std::string& text, std::string& error);
  // Appends `text` and syncs it to disk before returning. False with `error` set when it could not.
  static bool Append(const std::filesystem::path& target, const std::string& text, std::string& error);
  // The whole file, at most `maxBytes`; none when missing; `error` set (and none) when unreadable
  // or larger.
  static std::optional<std::string> Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& error);
  // Renames `file` to "<file>.<reason>-<unix time>" (made unique) so it is kept, not deleted;
  // the new name, or none when even that failed.
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, const std::string& reason);
};

}  // namespace Platform
