/*
 * Checks when the desktop bridge counts the internet as reachable. Forcing it offline wins over
 * the real network, and the route parser is given texts in the layout of Linux's /proc/net/route
 * and /proc/net/ipv6_route, so its results don't depend on the machine running the tests.
 */
#include "platform/device/DeviceBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DeviceBridgeTest, ForcedOfflineIsNeverReachableAndCanBeLifted) {
  Platform::DesktopDeviceBridge device(true);
  EXPECT_FALSE(device.IsInternetReachable());
  device.SetForcedOffline(false);
  // Whatever this machine's network says, asking twice gives the same answer and does not crash.
  EXPECT_EQ(device.IsInternetReachable(), device.IsInternetReachable());
}

TEST(DeviceBridgeTest, DefaultRoutesFromTheKernelsTables) {
  const std::string ipv4Header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
  // Destination and mask are both zero, which makes this the default route; flags 0003 are up (1)
  // and gateway (2).
  const std::string ipv4Default = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
  const std::string ipv4Subnet = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
  const std::string ipv6Default =
      "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fd000000000000000000000000000001 00000400 00000003 00000000 00000003     wlan0\n";
  // This has a zero destination as well, but its flags carry reject (0200) and lack the up bit.
  const std::string ipv6LoopbackReject =
      "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
  // With flags 0002 the up bit is missing, so the route must not count.
  const std::string ipv4DownRoute = "eth1\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n";
  using Interfaces = std::vector<std::string>;
  EXPECT_EQ(Interfaces{"eth0"}, Platform::DesktopDeviceBridge::DefaultRouteInterfaces(ipv4Header + ipv4Subnet + ipv4Default, ""));
  EXPECT_EQ(Interfaces{"wlan0"}, Platform::DesktopDeviceBridge::DefaultRouteInterfaces(ipv4Header + ipv4Subnet, ipv6Default + ipv6LoopbackReject));
  EXPECT_EQ(Interfaces{}, Platform::DesktopDeviceBridge::DefaultRouteInterfaces(ipv4Header + ipv4Subnet + ipv4DownRoute, ipv6LoopbackReject));
  EXPECT_EQ(Interfaces{}, Platform::DesktopDeviceBridge::DefaultRouteInterfaces("", ""));
  // The explicit length keeps the leading null byte from ending the text at once.
  EXPECT_EQ(Interfaces{}, Platform::DesktopDeviceBridge::DefaultRouteInterfaces(std::string("\0\xff junk\n\n eth0 0", 13), "short line\n"));
}

}  // namespace
