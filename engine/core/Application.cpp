/*
 * Resolves the folder for lasting files and holds two process-wide numbers, the target frame rate
 * and a memory override. The folder is worked out lazily under one mutex: the setter only stores
 * the choice and clears the cached path, and the next read resolves it again and creates the
 * directories. The two numbers are independent atomics, so reading them takes no lock.
 */
#include "engine/core/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

std::mutex dataPathMutex;
fs::path chosenDataPath;   // empty: the default
fs::path readyDataPath;    // the folder last made sure of; empty until first use
std::atomic<int> targetFrameRate{60};
std::atomic<int> memoryOverrideMB{-1};

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

fs::path HomeFolder() {
  const std::string home = Environment("HOME");
  if (!home.empty()) return home;
  // No HOME (a service, a stripped environment): the account's home from the user database.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no limit, and 16384 bytes are used then.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* result = nullptr;
  // A user without an entry gives return code 0 and a null result, so both are checked. The
  // strings in `entry` point into `buffer`, so the path has to be built before this function
  // returns.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
      result->pw_dir != nullptr) {
    return result->pw_dir;
  }
  return fs::path(".");
}

// The XDG base directory rule: $XDG_DATA_HOME when set to an absolute path, else ~/.local/share.
fs::path DefaultDataPath() {
  const fs::path xdg = Environment("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.is_absolute()) return xdg / "glimbio";
  return HomeFolder() / ".local" / "share" / "glimbio";
}

int ReadMemoryMB() {
  std::ifstream meminfo("/proc/meminfo");
  std::string label;
  long long kilobytes = 0;
  std::string unit;
  // Each pass takes a label, a number and a unit: "MemTotal: 16384256 kB" gives 16000. A file that
  // cannot be opened ends the loop at once.
  while (meminfo >> label >> kilobytes >> unit) {
    if (label == "MemTotal:") return static_cast<int>(kilobytes / 1024);
  }
  return 0;
}

}  // namespace

fs::path Application::PersistentDataPath() {
  std::lock_guard lock(dataPathMutex);
  if (readyDataPath.empty()) {
    readyDataPath = chosenDataPath.empty() ? DefaultDataPath() : chosenDataPath;
    std::error_code error;
    fs::create_directories(readyDataPath, error);
    // The path stays cached after a failure, so the warning comes once per resolution and creation
    // is not retried until a new path is set.
    if (error) {
      Log::Warning("[Application] cannot create the data folder \"" + readyDataPath.string() + "\": " +
                   error.message());
    }
  }
  return readyDataPath;
}

void Application::SetPersistentDataPath(const fs::path& path) {
  std::lock_guard lock(dataPathMutex);
  chosenDataPath = path;
  readyDataPath.clear();
}

int Application::TargetFrameRate() { return targetFrameRate.load(); }
void Application::SetTargetFrameRate(int framesPerSecond) { targetFrameRate.store(framesPerSecond); }

int Application::SystemMemorySizeMB() {
  const int overrideMB = memoryOverrideMB.load();
  // Zero is a valid override, which is why -1 stands for none.
  if (overrideMB >= 0) return overrideMB;
  static const int measuredMB = ReadMemoryMB();
  return measuredMB;
}

void Application::SetSystemMemorySizeMB(int megabytes) { memoryOverrideMB.store(megabytes < 0 ? -1 : megabytes); }

}  // namespace Engine
