#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Platform {

class DeviceBridge;

// Watches the way to the internet off the main thread. One thread reads the device's own network
// state every half second; another, on request, sends a HEAD request to a connectivity-check
// address that answers 204 with no content when the internet is reachable. The main thread only
// reads and writes atomics (and wakes the probe thread): nothing it calls waits for the network
// or allocates, except `ReadNoNetworkNow`. Destroying the watcher abandons a probe in flight.
class ConnectivityWatcher {
 public:
  // Android's own connectivity check; answers HEAD with 204.
  static constexpr const char* DefaultCheckUrl = "https://connectivitycheck.gstatic.com/generate_204";
  static constexpr std::chrono::milliseconds DefaultTimeout{4000};
  static constexpr std::chrono::milliseconds ReachabilityInterval{500};

  // An empty `checkUrl` sends no probes: every requested probe succeeds at once, so only the
  // device's network state counts.
  ConnectivityWatcher(std::shared_ptr<const DeviceBridge> device, std::string checkUrl,
                      std::chrono::milliseconds timeout = DefaultTimeout);
  ~ConnectivityWatcher();
  ConnectivityWatcher(const ConnectivityWatcher&) = delete;
  ConnectivityWatcher& operator=(const ConnectivityWatcher&) = delete;

  // The device reported no network at all at its last reading (at most half a second old).
  bool NoNetwork() const { return noNetwork.load(); }
  // Reads the device's network state now, on the calling thread (a player's retry).
  bool ReadNoNetworkNow();
  // Starts one probe; false while one is running.
  bool StartProbe();
  bool Probing() const { return probing.load(); }
  // The answer of the last finished probe, handed out once: true when the check answered 204.
  std::optional<bool> TakeProbeResult();
  const std::string& CheckUrl() const { return checkUrl; }

 private:
  enum Result : int { NoResult, Online, Failed };

  void WatchDevice();
  void RunProbes();
  // Sleeps until `interval` has passed or the watcher stops; false once it stops.
  bool Pause(std::chrono::milliseconds interval);

  std::shared_ptr<const DeviceBridge> device;
  std::string checkUrl;
  std::chrono::milliseconds timeout;
  std::atomic<bool> noNetwork{false};
  std::atomic<bool> probing{false};
  std::atomic<bool> probeWanted{false};
  std::atomic<int> result{NoResult};
  std::atomic<bool> stopping{false};
  std::mutex mutex;
  std::condition_variable wake;
  std::thread deviceThread;  // last: they start after the fields they use exist
  std::thread probeThread;
};

}  // namespace Platform
