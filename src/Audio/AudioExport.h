#pragma once

#include <filesystem>

namespace Audio {

// Writes every generated clip as "<name>.wav" into `folder` (made if missing) and lists them on
// standard output; false when a file could not be written.
bool ExportClips(const std::filesystem::path& folder);

}  // namespace Audio
