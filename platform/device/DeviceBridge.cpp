#include "platform/device/DeviceBridge.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace Platform {

bool DesktopDeviceBridge::IsInternetReachable() const {
  if (forcedOffline) return false;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return false;
  bool reachable = false;
  for (const ifaddrs* i = interfaces; i && !reachable; i = i->ifa_next) {
    const bool up = (i->ifa_flags & IFF_UP) != 0 && (i->ifa_flags & IFF_RUNNING) != 0;
    reachable = up && (i->ifa_flags & IFF_LOOPBACK) == 0 && i->ifa_addr != nullptr;
  }
  freeifaddrs(interfaces);
  return reachable;
}

}  // namespace Platform
