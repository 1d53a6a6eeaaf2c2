#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Platform {

// How the simulated ad network behaves: how often it fills a request, how long a load takes, which
// failure it reports, how long its adverts run. The default serves every request after half a
// second. Set from the services file's "ads" object or from a flag such as
// "fill=0.8,latency=0.5,failure=network".
struct AdNetworkConfig {
  enum class Failure { None, NoFill, Network, Timeout };

  double fill = 1.0;               // share of requests answered with an advert, 0..1
  double latencySeconds = 0.5;     // from a request to its answer
  Failure failure = Failure::None; // every request fails this way
  double timeoutSeconds = 8.0;     // how long a timed-out request hangs before it fails
  double startSeconds = 0.3;       // SDK start-up
  double closeAfterSeconds = 5.0;  // an interstitial's or app-open advert's close button appears
  double rewardSeconds = 15.0;     // a rewarded advert must be watched this long
  double backgroundAfterSeconds = 2.0;  // a window without focus this long counts as left
  float deviceScale = 1.0f;        // device pixels per dp the SDK reports
  unsigned seed = 1;               // the fill draw's generator
  std::vector<std::string> knownAdUnits;  // the publisher's units; others fail as unknown

  // Applies "key=value" pairs separated by commas; false (with `error` set, config unchanged) for
  // an unknown key or a value out of range.
  bool ApplyFlag(std::string_view text, std::string& error);
  // Applies the members of a JSON object with the same names as the flag's keys; wrong members
  // are reported in `error` and skipped.
  void ApplyJson(const nlohmann::json& object, std::string& error);
};

}  // namespace Platform
