#include "platform/storage/JsonFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

std::string Describe(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string Quote(const fs::path& p) { return "\"" + p.string() + "\""; }

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool WriteSynced(const fs::path& file, const std::string& text, std::string& error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + Quote(file) + ": " + Describe(errno);
    return false;
  }
  const char* data = text.data();
  std::size_t left = text.size();
  bool ok = true;
  while (ok && left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot write " + Quote(file) + ": " + Describe(errno);
      ok = false;
      break;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) {
    error = "cannot sync " + Quote(file) + ": " + Describe(errno);
    ok = false;
  }
  ::close(fd);
  return ok;
}

}  // namespace

JsonFile::JsonFile(std::filesystem::path filePath, std::string areaPrefix)
    : path(std::move(filePath)), area(std::move(areaPrefix)) {}

nlohmann::json JsonFile::Load() {
  std::error_code ec;
  if (!fs::exists(path, ec)) return nlohmann::json::object();
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    MoveAside("cannot be read");
    return nlohmann::json::object();
  }
  nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) {
    MoveAside("does not parse as JSON");
    return nlohmann::json::object();
  }
  if (!document.is_object()) {
    MoveAside("is not a JSON object");
    return nlohmann::json::object();
  }
  return document;
}

bool JsonFile::Save(const nlohmann::json& document) {
  if (!writable) return false;
  std::string text;
  try {
    text = document.dump(2);
  } catch (const nlohmann::json::exception& error) {
    Engine::Log::Warning(area + "Not saved to " + Quote(path) + ": " + error.what());
    return false;
  }
  std::error_code ignored;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  fs::create_directories(folder, ignored);
  fs::path temporary = path;
  temporary += ".tmp";
  std::string error;
  if (!WriteSynced(temporary, text, error) || ::rename(temporary.c_str(), path.c_str()) != 0) {
    if (error.empty()) error = "cannot rename " + Quote(temporary) + ": " + Describe(errno);
    ::unlink(temporary.c_str());
    Engine::Log::Warning(area + "Not saved: " + error);
    return false;
  }
  SyncFolder(folder);
  return true;
}

void JsonFile::MoveAside(const std::string& reason) {
  const std::string stem = path.string() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  fs::path aside = stem;
  std::error_code ec;
  for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = stem + "-" + std::to_string(n);
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    writable = false;
    Engine::Log::Warning(area + Quote(path) + " " + reason + " and could not be moved aside (" + Describe(errno) +
                         "); starting empty and not saving over it");
    return;
  }
  Engine::Log::Warning(area + Quote(path) + " " + reason + "; moved it aside to " + Quote(aside) + " and starting empty");
}

}  // namespace Platform
