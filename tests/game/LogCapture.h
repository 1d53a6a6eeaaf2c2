/*
 * Lets a test read back log lines: the sink sorts each into warnings or, for every other level,
 * infos, and the getters return copies made under the same mutex, so other threads may go on
 * logging meanwhile.
 */
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

// Collects the engine's log lines while it lives (from any thread), then restores standard error.
class LogCapture {
 public:
  LogCapture() {
    Engine::Log::SetSink([this](Engine::Log::Level level, std::string_view line) {
      std::lock_guard lock(mutex);
      (level == Engine::Log::Level::Warning ? warnings : infos).emplace_back(line);
    });
  }
  ~LogCapture() { Engine::Log::SetSink({}); }
  // The sink captures this object's address, so a copy would collect nothing, yet its destructor
  // would still unhook the original.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Warnings() const {
    std::lock_guard lock(mutex);
    return warnings;
  }
  std::vector<std::string> Infos() const {
    std::lock_guard lock(mutex);
    return infos;
  }

 private:
  mutable std::mutex mutex;
  std::vector<std::string> warnings, infos;
};
