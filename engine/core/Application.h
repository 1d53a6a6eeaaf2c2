#pragma once

#include <filesystem>

namespace Engine {

// Facts about the running application and the machine, and the few settings the game gives the
// engine. Static and thread-safe: the platform stand-ins ask for the data folder from their workers.
class Application {
 public:
  // The folder for files that outlive the run (settings, profiles, caches): by default
  // $XDG_DATA_HOME/glimbio, else $HOME/.local/share/glimbio. Created on first use after start-up
  // or after `SetPersistentDataPath`; a failure to create it is logged and the path still returned.
  static std::filesystem::path PersistentDataPath();
  // Uses `path` instead of the default; an empty path goes back to the default.
  static void SetPersistentDataPath(const std::filesystem::path& path);

  // The frame rate the runtime aims for (default 60); the game sets it, the runtime reads it.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  // The machine's memory in megabytes, from /proc/meminfo; 0 when unknown.
  static int SystemMemorySizeMB();
  // Pretends the machine has `megabytes` (tests, a command-line flag); a negative value goes back
  // to the measured size.
  static void SetSystemMemorySizeMB(int megabytes);
};

}  // namespace Engine
