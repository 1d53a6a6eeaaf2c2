#pragma once

#include <filesystem>
#include <string_view>

namespace Platform {

// Crash reports of the desktop services. `Install` sets a handler for the fatal signals (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT) that writes "crash_report.txt" into the data folder: the
// signal, the custom keys and a backtrace, using only async-signal-safe calls on its own stack,
// then lets the signal end the process as it would have. The next launch finds the report, logs a
// warning and moves it into "crash_reports/".
class CrashReporter {
 public:
  static void Install(const std::filesystem::path& dataFolder);
  // Keeps `key` = `value` for a later report (main thread). Keys and values are cut so that all of
  // them fit the report's fixed buffer.
  static void SetKey(std::string_view key, std::string_view value);
  // Logs and files away a report left by an earlier run, if any.
  static void ReportPrevious(const std::filesystem::path& dataFolder);

  static std::filesystem::path ReportFile(const std::filesystem::path& folder) { return folder / "crash_report.txt"; }
};

}  // namespace Platform
