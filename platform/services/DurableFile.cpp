/*
 * Puts text on disk with POSIX calls so that success is reported only after the data has been
 * synced. Replace and Append share one write routine and differ in the open flags; Replace writes
 * a temporary file first and then renames it. Replace and MoveAside finish by syncing the folder,
 * because a rename is a change to the folder and not to the file. Failures come back as text or as
 * an empty result, and no state is kept between calls.
 */
#include "platform/services/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/core/WriteAll.h"

namespace Platform {
namespace fs = std::filesystem;
namespace {

std::string Describe(int error) { return std::strerror(error); }

// The parent of a bare file name is an empty path, which stands for the current folder.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // some file systems cannot sync a folder; the rename is then as durable as it gets
  ::close(fd);
}

// `flags` decides whether old content is cut off or added to. The first failure keeps its message,
// and the descriptor is closed in either case.
bool WriteFile(const fs::path& file, int flags, const std::string& text, std::string& error) {
  std::error_code ignored;
  fs::create_directories(file.parent_path(), ignored);  // a failure shows when the file is opened
  const int fd = ::open(file.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open " + file.string() + ": " + Describe(errno);
    return false;
  }
  bool ok = Engine::WriteAll(fd, text, error);
  if (ok && ::fsync(fd) != 0) {
    error = "cannot sync " + file.string() + ": " + Describe(errno);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = "cannot close " + file.string() + ": " + Describe(errno);
    ok = false;
  }
  return ok;
}

}  // namespace

// The temporary file sits beside the target, so the rename stays within one file system and swaps
// the files in a single step.
bool DurableFile::Replace(const fs::path& target, const std::string& text, std::string& error) {
  fs::path temporary = target;
  temporary += ".tmp";
  if (!WriteFile(temporary, O_TRUNC, text, error) || ::rename(temporary.c_str(), target.c_str()) != 0) {
    // An empty `error` means the write worked and the rename failed; errno is read before unlink
    // can change it.
    if (error.empty()) error = "cannot rename over " + target.string() + ": " + Describe(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(target.parent_path());
  return true;
}

bool DurableFile::Append(const fs::path& target, const std::string& text, std::string& error) {
  return WriteFile(target, O_APPEND, text, error);
}

// `error` must be empty on entry, since any text in it at the end turns the result into none.
std::optional<std::string> DurableFile::Read(const fs::path& file, std::size_t maxBytes, std::string& error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) error = "cannot open " + file.string() + ": " + Describe(errno);
    return std::nullopt;
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + file.string() + ": " + Describe(errno);
      break;
    }
    if (n == 0) break;
    // Checked before appending, so `text` never grows past the limit: with a limit of 100, a file
    // of 100 bytes is read and one of 101 is refused.
    if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
      error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
      break;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!error.empty()) return std::nullopt;
  return text;
}

std::optional<fs::path> DurableFile::MoveAside(const fs::path& file, const std::string& reason) {
  const std::string stem = file.string() + "." + reason + "-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  fs::path aside = stem;
  std::error_code ec;
  // A rename would silently replace an existing file, so taken names get -1, -2 and so on.
  // symlink_status also counts a dangling link as taken.
  for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = stem + "-" + std::to_string(n);
  if (::rename(file.c_str(), aside.c_str()) != 0) return std::nullopt;
  SyncFolder(file.parent_path());
  return aside;
}

}  // namespace Platform
