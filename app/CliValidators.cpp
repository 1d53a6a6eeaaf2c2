/*
 * Decides whether the text of a flag is acceptable and words the refusal when it is not. Each
 * factory returns a CLI11 validator whose function answers with an empty string to accept the text
 * or with a message to refuse it; the second argument is the short form shown in the help. Plain
 * numbers go through one strict reader that must use up the whole text, while insets, web
 * addresses and simulator settings are put to the platform and UI code that knows their format.
 * The checks share no state.
 */
#include "CliValidators.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <system_error>

#include "UI/OrientationController.h"
#include "platform/device/WebBrowser.h"
#include "platform/ads/AdNetworkConfig.h"
#include "platform/consent/SimulatedConsentSdk.h"

namespace Cli {
namespace {

// The whole of `text` as one number of type T, or none.
template <typename Number>
std::optional<Number> Whole(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  // `from_chars` accepts no leading space or plus sign and ignores the locale. Empty text and a
  // value too large for the type both come back as an error.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // "80px" gives 80 without an error but stops at the p, so the end has to be compared as well.
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

std::string Text(double number) {
  // A stream keeps six significant digits by default: 1.0 / 60.0 reads 0.0166667 and 1e6 reads
  // 1e+06.
  std::ostringstream out;
  out << number;
  return out.str();
}

}  // namespace

std::optional<WindowSize> ParseWindowSize(std::string_view text) {
  const std::size_t times = text.find('x');
  if (times == std::string_view::npos) return std::nullopt;
  // The split is at the first x, so "1280x720x2" fails on the height "720x2", and "1280x" on an
  // empty one.
  const std::optional<int> width = Whole<int>(text.substr(0, times));
  const std::optional<int> height = Whole<int>(text.substr(times + 1));
  if (!width || !height || *width < MinWidth || *height < MinHeight || *width > MaxSide || *height > MaxSide) return std::nullopt;
  return WindowSize{*width, *height};
}

CLI::Validator WindowSizeText() {
  return {[](std::string& text) -> std::string {
            if (ParseWindowSize(text)) return {};
            return "'" + text + "' is not WIDTHxHEIGHT in pixels from " + std::to_string(MinWidth) + "x" +
                   std::to_string(MinHeight) + " to " + std::to_string(MaxSide) + "x" + std::to_string(MaxSide) +
                   ", e.g. 1280x720";
          },
          "WxH"};
}

CLI::Validator SafeAreaText() {
  return {[](std::string& text) -> std::string {
            const auto insets = UI::OrientationController::ParseSafeArea(text);
            if (insets && insets->Left <= MaxSide && insets->Top <= MaxSide && insets->Right <= MaxSide &&
                insets->Bottom <= MaxSide) {
              return {};
            }
            return "'" + text + "' is not LEFT,TOP,RIGHT,BOTTOM: four whole pixel insets from 0 to " +
                   std::to_string(MaxSide) + ", e.g. 0,88,0,34";
          },
          "L,T,R,B"};
}

CLI::Validator RealBetween(double lowest, double highest) {
  // Built once and copied into the closure, which outlives this call.
  const std::string range = Text(lowest) + " to " + Text(highest);
  return {[lowest, highest, range](std::string& text) -> std::string {
            const std::optional<double> number = Whole<double>(text);
            // `from_chars` also reads "nan" and "inf" as doubles, hence the finite test. Both
            // limits are themselves allowed.
            if (number && std::isfinite(*number) && *number >= lowest && *number <= highest) return {};
            return "'" + text + "' is not a number from " + range;
          },
          "NUMBER in " + range};
}

CLI::Validator Unsigned64() {
  return {[](std::string& text) -> std::string {
            const bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            // A string of digits can still be too large: 18446744073709551616 passes the first
            // test and is refused by this one.
            if (digitsOnly && Whole<std::uint64_t>(text)) return {};
            return "'" + text + "' is not a whole number from 0 to 18446744073709551615";
          },
          "UINT64"};
}

CLI::Validator WebAddress() {
  return {[](std::string& text) -> std::string {
            if (Platform::IsOpenableWebAddress(text)) return {};
            // Not echoed: the text may hold anything.
            return "not an http:// or https:// address of at most 2048 printable characters without spaces";
          },
          "URL"};
}

CLI::Validator AdNetworkSettings() {
  return {[](std::string& text) -> std::string {
            // A throwaway config tries the settings, so the check accepts exactly what `ApplyFlag`
            // accepts; the option keeps the text.
            Platform::AdNetworkConfig config;
            std::string error;
            return config.ApplyFlag(text, error) ? std::string() : error;
          },
          "SETTINGS"};
}

CLI::Validator ConsentSettings() {
  return {[](std::string& text) -> std::string {
            Platform::SimulatedConsentSdk::Config config;
            if (config.ApplyFlag(text)) return {};
            return "'" + text + "' is not required=0|1,latency=S,fail=0|1";
          },
          "SETTINGS"};
}

}  // namespace Cli
