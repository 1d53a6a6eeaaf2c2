/*
 * Sends lines from all threads through one mutex, to the sink when one is set and otherwise to
 * standard error, where the quiet flag applies.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace Engine {
namespace {

std::mutex mutex;
Log::Sink sink;
bool quiet = false;

void Write(Log::Level level, std::string_view line) {
  std::lock_guard lock(mutex);
  if (sink) {
    // The sink runs with the lock held, so it must not call `Log` itself.
    sink(level, line);
    return;
  }
  if (quiet && level == Log::Level::Info) return;
  // A string_view need not end in a zero byte, so the length is passed along.
  std::fprintf(stderr, "%s%.*s\n", level == Log::Level::Warning ? "warning: " : "",
               static_cast<int>(line.size()), line.data());
}

}  // namespace

void Log::Info(std::string_view line) { Write(Level::Info, line); }
void Log::Warning(std::string_view line) { Write(Level::Warning, line); }

void Log::SetSink(Sink newSink) {
  std::lock_guard lock(mutex);
  sink = std::move(newSink);
}

void Log::SetQuiet(bool value) {
  std::lock_guard lock(mutex);
  quiet = value;
}

}  // namespace Engine
