#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// What the game asks of the device it runs on. A phone build answers from the operating system;
// the desktop one from the kernel's routing tables.
class DeviceBridge {
 public:
  virtual ~DeviceBridge() = default;
  // Whether any network that could reach the internet is up now. May be asked from any thread.
  virtual bool IsInternetReachable() const = 0;
};

// The desktop device: reachable while the kernel has a default route (IPv4 or IPv6) through an
// interface other than loopback that is up and running, unless told to behave as offline (for
// trying the game's offline paths).
class DesktopDeviceBridge : public DeviceBridge {
 public:
  explicit DesktopDeviceBridge(bool forcedOffline = false) : forcedOffline(forcedOffline) {}
  bool IsInternetReachable() const override;
  void SetForcedOffline(bool offline) { forcedOffline = offline; }

  // The interfaces that carry a usable default route, from the texts of /proc/net/route and
  // /proc/net/ipv6_route; lines that do not parse are skipped.
  static std::vector<std::string> DefaultRouteInterfaces(std::string_view ipv4Routes, std::string_view ipv6Routes);

 private:
  std::atomic<bool> forcedOffline;
};

}  // namespace Platform
