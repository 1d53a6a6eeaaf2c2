#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

// Readable lines for the event queue's JSON lines: "2026-12-25T03:20:11.123Z  match_start
// mode=online start_score=0". For `glimbio --events` and the development server.
struct EventListing {
  static std::string Describe(std::string_view jsonLine);
  // Prints the queued, then the sent events of the queue in `eventFolder` to standard output.
  static void Print(const std::filesystem::path& eventFolder);
};

}  // namespace Platform
