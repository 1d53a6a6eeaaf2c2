/*
 * Turns text settings into the fields of an AdNetworkConfig. Both entry points end in
 * ApplySetting, which matches one key, parses its value and writes one field. ApplyFlag splits its
 * text into pairs and works on a copy, so one bad pair leaves the config as it was. ApplyJson
 * writes straight into the config and keeps going, so good members take effect beside bad ones.
 */
#include "platform/ads/AdNetworkConfig.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace Platform {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool ParseNumber(std::string_view text, double& value) {
  text = Trim(text);
  // from_chars stops at the first character it cannot use, so comparing the end rejects "0.8x";
  // empty text gives an error code.
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  return code == std::errc() && end == text.data() + text.size();
}

bool ParseFailure(std::string_view text, AdNetworkConfig::Failure& failure) {
  text = Trim(text);
  if (text == "none") failure = AdNetworkConfig::Failure::None;
  else if (text == "no_fill") failure = AdNetworkConfig::Failure::NoFill;
  else if (text == "network") failure = AdNetworkConfig::Failure::Network;
  else if (text == "timeout") failure = AdNetworkConfig::Failure::Timeout;
  else return false;
  return true;
}

// One setting by name; false when the name is unknown or the value does not fit.
bool ApplySetting(AdNetworkConfig& config, std::string_view key, std::string_view value) {
  // This value is a word, so it is handled before the number parse, which would reject it.
  if (key == "failure") return ParseFailure(value, config.failure);
  double number = 0;
  if (!ParseNumber(value, number) || number < 0) return false;
  if (key == "fill") {
    if (number > 1) return false;
    config.fill = number;
  } else if (key == "latency") config.latencySeconds = number;
  else if (key == "timeout") config.timeoutSeconds = number;
  else if (key == "start") config.startSeconds = number;
  else if (key == "close") config.closeAfterSeconds = number;
  else if (key == "reward") config.rewardSeconds = number;
  else if (key == "background") config.backgroundAfterSeconds = number;
  else if (key == "scale") config.deviceScale = static_cast<float>(number);
  else if (key == "seed") config.seed = static_cast<unsigned>(number);
  else return false;
  return true;
}

}  // namespace

bool AdNetworkConfig::ApplyFlag(std::string_view text, std::string& error) {
  AdNetworkConfig changed = *this;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view pair = text.substr(0, comma);
    // "fill=0.8,latency=2" gives the pair "fill=0.8" and leaves "latency=2"; the last pair has no
    // comma, which empties the text and ends the loop.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    const std::size_t equals = pair.find('=');
    const std::string_view key = Trim(pair.substr(0, equals));
    // The missing '=' is tested first, because npos + 1 wraps to 0 and the whole pair would be
    // taken as the value.
    if (equals == std::string_view::npos || !ApplySetting(changed, key, pair.substr(equals + 1))) {
      error = "bad ad network setting '" + std::string(pair) + "'";
      return false;
    }
  }
  *this = std::move(changed);
  return true;
}

void AdNetworkConfig::ApplyJson(const nlohmann::json& object, std::string& error) {
  if (!object.is_object()) {
    error = "the ad network settings are not a JSON object";
    return;
  }
  for (const auto& [key, value] : object.items()) {
    std::string text;
    if (value.is_string()) text = value.get<std::string>();
    else if (value.is_number()) text = value.dump();
    // Numbers were turned back into text so that both forms share ApplySetting's checks; booleans,
    // nulls and nested values leave the text empty and are reported.
    if (text.empty() || !ApplySetting(*this, key, text)) error += (error.empty() ? "" : "; ") + ("bad ad network setting '" + key + "'");
  }
}

}  // namespace Platform
