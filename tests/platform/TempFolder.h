#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

// A new empty folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name) {
    static int count = 0;
    Path = std::filesystem::temp_directory_path() /
           ("glimbio-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    std::filesystem::remove_all(Path);
    std::filesystem::create_directories(Path);
  }
  ~TempFolder() { std::filesystem::remove_all(Path); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::filesystem::path Path;
};
