#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Engine {

// The file steps that never lose or half-write what is kept: the settings store and the platform
// stand-ins keep their files with them. Errors read "cannot <step> \"<file>\": <reason>".
struct DurableFile {
  // Called once the temporary file is complete and synced, before it is renamed over the target.
  using BeforeReplace = std::function<void(const std::filesystem::path& temporaryFile)>;

  // Writes "<target>.tmp" (creating a missing folder), syncs it, renames it over `target` and syncs
  // the folder: `target` is always either the old file or the new one, complete. False with `error`
  // set when a step failed; the temporary file is then removed.
  static bool Replace(const std::filesystem::path& target, const std::string& text, std::string& error,
                      const BeforeReplace& beforeReplace = {});
  // Appends `text` and syncs it to disk before returning. False with `error` set when it could not.
  static bool Append(const std::filesystem::path& target, const std::string& text, std::string& error);
  // The whole file, at most `maxBytes`; none when missing; `error` set (and none) when unreadable
  // or larger.
  static std::optional<std::string> Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& error);
  // Renames `file` to "<file>.<label>-<unix time>" (with "-<n>" added while that name is taken) so
  // it is kept, not deleted, and syncs the folder. The new name, or none with `reason` set to why
  // the rename failed.
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, const std::string& label,
                                                        std::string& reason);
};

}  // namespace Engine
