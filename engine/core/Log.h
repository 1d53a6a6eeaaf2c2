#pragma once

#include <functional>
#include <string_view>

namespace Engine {

// The engine's log: information and warning lines, written to standard error. Callers start each
// line with their area prefix ("[Ads] ", "[Loading] ", ...). Safe to call from any thread.
class Log {
 public:
  enum class Level { Info, Warning };
  using Sink = std::function<void(Level, std::string_view)>;

  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  // Replaces where lines go (tests capture them); an empty sink restores standard error.
  static void SetSink(Sink sink);
  // Silences information lines on standard error (warnings always show).
  static void SetQuiet(bool quiet);
};

}  // namespace Engine
