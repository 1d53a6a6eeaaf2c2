#pragma once

#include <memory>

namespace Platform {

// What the game asks of the device it runs on. A phone build answers from the operating system;
// the desktop one from the machine's network interfaces.
class DeviceBridge {
 public:
  virtual ~DeviceBridge() = default;
  // Whether any network that could reach the internet is up now.
  virtual bool IsInternetReachable() const = 0;
};

// The desktop device: reachable while a network interface other than loopback is up, unless told
// to behave as offline (for trying the game's offline paths).
class DesktopDeviceBridge : public DeviceBridge {
 public:
  explicit DesktopDeviceBridge(bool forcedOffline = false) : forcedOffline(forcedOffline) {}
  bool IsInternetReachable() const override;
  void SetForcedOffline(bool offline) { forcedOffline = offline; }

 private:
  bool forcedOffline;
};

}  // namespace Platform
