/*
 * Two threads share one mutex and condition variable: one re-reads the device's state at
 * intervals, the other sleeps until `StartProbe` asks for a request. Answers travel back through
 * atomics, and `stopping`, set by the destructor, ends both threads.
 */
#include "platform/http/ConnectivityWatcher.h"

#include "platform/device/DeviceBridge.h"
#include "platform/http/HttpClient.h"

namespace Platform {

ConnectivityWatcher::ConnectivityWatcher(std::shared_ptr<const DeviceBridge> device, std::string checkUrl,
                                         std::chrono::milliseconds timeout)
    : device(std::move(device)), checkUrl(std::move(checkUrl)), timeout(timeout) {
  // Read once here, so `NoNetwork` reflects the device before the first interval ends.
  ReadNoNetworkNow();
  deviceThread = std::thread([this] { WatchDevice(); });
  // The member is tested because the parameter of the same name has been moved from.
  if (!this->checkUrl.empty()) probeThread = std::thread([this] { RunProbes(); });
}

ConnectivityWatcher::~ConnectivityWatcher() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  deviceThread.join();
  if (probeThread.joinable()) probeThread.join();
}

bool ConnectivityWatcher::ReadNoNetworkNow() {
  // Without a device the network counts as present.
  const bool none = device && !device->IsInternetReachable();
  noNetwork = none;
  return none;
}

bool ConnectivityWatcher::StartProbe() {
  if (probing.exchange(true)) return false;
  if (checkUrl.empty()) {
    result = Online;
    probing = false;
    return true;
  }
  {
    std::lock_guard lock(mutex);
    probeWanted = true;
  }
  wake.notify_all();
  return true;
}

std::optional<bool> ConnectivityWatcher::TakeProbeResult() {
  const int taken = result.exchange(NoResult);
  if (taken == NoResult) return std::nullopt;
  return taken == Online;
}

bool ConnectivityWatcher::Pause(std::chrono::milliseconds interval) {
  std::unique_lock lock(mutex);
  // The predicate keeps a wake from `StartProbe`, sent to the same condition variable, from ending
  // the pause early.
  return !wake.wait_for(lock, interval, [this] { return stopping.load(); });
}

void ConnectivityWatcher::WatchDevice() {
  while (Pause(ReachabilityInterval)) ReadNoNetworkNow();
}

void ConnectivityWatcher::RunProbes() {
  for (;;) {
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [this] { return stopping || probeWanted; });
      if (stopping) return;
      probeWanted = false;
    }
    const HttpClient::Response answer = HttpClient::Head(checkUrl, timeout, &stopping);
    // Stored before `probing` clears, so whoever sees the probe finished finds its answer. A 200,
    // such as a login page gives, counts as failed.
    result = answer.Ok && answer.Status == 204 ? Online : Failed;
    probing = false;
  }
}

}  // namespace Platform
