/*
 * Writes, reads and sets aside whole files with POSIX calls, turning errno into a message at the
 * step that failed. Both writers share `WriteSynced`; `Replace` points it at a temporary file
 * beside the target, while `Append` works on the target itself. The order in `Replace` carries the
 * guarantee: contents are synced before the rename, so the new name cannot lead to unwritten data,
 * and the folder is synced after it, so the rename itself lasts.
 */
#include "engine/core/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>

#include "engine/core/WriteAll.h"

namespace Engine {
namespace fs = std::filesystem;
namespace {

std::string Describe(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string Quote(const fs::path& p) { return "\"" + p.string() + "\""; }

// A bare name such as "a.json" has an empty parent path, which cannot be opened as a folder, so
// "." stands in for it.
fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

bool SyncFolder(const fs::path& folder, std::string& error) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open folder " + Quote(folder) + ": " + Describe(errno);
    return false;
  }
  // Some file systems cannot sync a folder (EINVAL); the rename is then as durable as it gets.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  // The message is built before `close`, which may overwrite errno.
  if (!ok) error = "cannot sync folder " + Quote(folder) + ": " + Describe(errno);
  ::close(fd);
  return ok;
}

// Opens `file` for writing with `flags` added (creating it and a missing folder), writes all of
// `text` and syncs it.
bool WriteSynced(const fs::path& file, int flags, const std::string& text, std::string& error) {
  std::error_code ignored;
  fs::create_directories(FolderOf(file), ignored);  // a failure shows when the file is opened
  const int fd = ::open(file.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open " + Quote(file) + ": " + Describe(errno);
    return false;
  }
  bool ok = WriteAll(fd, text, error);
  if (ok && ::fsync(fd) != 0) {
    error = "cannot sync " + Quote(file) + ": " + Describe(errno);
    ok = false;
  }
  // The descriptor is closed on every path, but a close error is reported only when nothing failed
  // earlier, so `error` keeps the first cause.
  if (::close(fd) != 0 && ok) {
    error = "cannot close " + Quote(file) + ": " + Describe(errno);
    ok = false;
  }
  return ok;
}

}  // namespace

bool DurableFile::Replace(const fs::path& target, const std::string& text, std::string& error,
                          const BeforeReplace& beforeReplace) {
  fs::path temporary = target;
  temporary += ".tmp";
  // O_TRUNC discards what an interrupted run may have left under the temporary name. The file
  // shares the target's folder because a rename cannot cross file systems.
  bool ok = WriteSynced(temporary, O_TRUNC, text, error);
  if (ok && beforeReplace) beforeReplace(temporary);
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    error = "cannot rename " + Quote(temporary) + " over " + Quote(target) + ": " + Describe(errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The new text is already in place here, so false from this step means only that the folder sync
  // failed.
  return SyncFolder(FolderOf(target), error);
}

bool DurableFile::Append(const fs::path& target, const std::string& text, std::string& error) {
  return WriteSynced(target, O_APPEND, text, error);
}

std::optional<std::string> DurableFile::Read(const fs::path& file, std::size_t maxBytes, std::string& error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file, or a path that runs through something that is not a folder, returns none
    // with `error` untouched; that is how callers tell absent from unreadable.
    if (errno != ENOENT && errno != ENOTDIR) error = "cannot open " + Quote(file) + ": " + Describe(errno);
    return std::nullopt;
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + Quote(file) + ": " + Describe(errno);
      break;
    }
    if (n == 0) break;
    // Checked before appending, so `text` never outgrows the limit. With a limit of 10, a file of
    // 10 bytes is accepted and one of 11 is refused.
    if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
      error = Quote(file) + " is larger than " + std::to_string(maxBytes) + " bytes";
      break;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // The loop signals failure through `error` alone, so callers must pass it in empty.
  if (!error.empty()) return std::nullopt;
  return text;
}

std::optional<fs::path> DurableFile::MoveAside(const fs::path& file, const std::string& label, std::string& reason) {
  const std::string stem = file.string() + "." + label + "-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  fs::path aside = stem;
  std::error_code ec;
  // rename replaces an existing file silently, so a free name is sought first: "a.json.old-1000",
  // then "a.json.old-1000-1". symlink_status does not follow links, so a dangling link also counts
  // as taken.
  for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = stem + "-" + std::to_string(n);
  if (::rename(file.c_str(), aside.c_str()) != 0) {
    reason = Describe(errno);
    return std::nullopt;
  }
  std::string ignored;  // kept aside already; a folder that cannot be synced changes nothing for the caller
  SyncFolder(FolderOf(file), ignored);
  return aside;
}

}  // namespace Engine
