#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string_view>

// Checks of the command line's values, run by CLI11 before a value is converted, so a bad value is
// refused with a message naming the flag and a non-zero exit, never silently wrapped or capped.
namespace Cli {

struct WindowSize {
  int Width = 0;
  int Height = 0;
};

inline constexpr int MinWidth = 160;
inline constexpr int MinHeight = 120;
inline constexpr int MaxSide = 8192;

// "1280x720": two whole numbers of pixels within the window limits, nothing before, between or after.
std::optional<WindowSize> ParseWindowSize(std::string_view text);

// WIDTHxHEIGHT, as `ParseWindowSize` reads it.
CLI::Validator WindowSizeText();
// LEFT,TOP,RIGHT,BOTTOM: four whole pixel insets of 0 to `MaxSide`.
CLI::Validator SafeAreaText();
// A finite decimal number from `lowest` to `highest` (no nan, inf or hexadecimal forms).
CLI::Validator RealBetween(double lowest, double highest);
// A whole decimal number from 0 to 2^64 - 1.
CLI::Validator Unsigned64();
// A web page the browser may open (`Platform::IsOpenableWebAddress`).
CLI::Validator WebAddress();
// The simulated ad network's and consent SDK's settings, as they read them ("fill=0.8,latency=0.5").
CLI::Validator AdNetworkSettings();
CLI::Validator ConsentSettings();

}  // namespace Cli
