/*
 * Answers whether the internet could be reached by joining two views of the kernel: the routing
 * tables say which interfaces carry a default route, and the interface list says which of those
 * are up and running. The table texts pass through one parser per IP version into a shared list of
 * names, which is then matched against the live interfaces. Nothing is cached, so each question
 * reads the system again.
 */
#include "platform/device/DeviceBridge.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Platform {
namespace {

constexpr unsigned long RouteUp = 0x0001;      // RTF_UP
constexpr unsigned long RouteReject = 0x0200;  // RTF_REJECT: "unreachable", as the kernel's own IPv6 default on lo

// Reads up to a NUL, which these text tables do not contain, so the whole file comes back. A
// missing file gives an empty text and so no routes.
std::string ReadSmallFile(const char* path) {
  std::ifstream file(path);
  std::string text;
  std::getline(file, text, '\0');
  return text;
}

// Flags 0x0003 pass, while 0x0201 is up but rejecting and fails.
bool Usable(const std::string& interface, unsigned long flags) {
  return interface != "lo" && (flags & RouteUp) != 0 && (flags & RouteReject) == 0;
}

// /proc/net/route: a header line, then "Iface Destination Gateway Flags RefCnt Use Metric Mask ..."
// with hexadecimal fields; a default route has destination and mask 0.
void AddIpv4Defaults(std::string_view table, std::vector<std::string>& found) {
  std::istringstream lines{std::string(table)};
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string interface, destination, gateway, flags, refCount, use, metric, mask;
    if (!(fields >> interface >> destination >> gateway >> flags >> refCount >> use >> metric >> mask)) continue;
    if (destination != "00000000" || mask != "00000000") continue;
    if (Usable(interface, std::strtoul(flags.c_str(), nullptr, 16))) found.push_back(interface);
  }
}

// /proc/net/ipv6_route: "destination prefix-length source source-length next-hop metric refcount
// use flags interface", no header; a default route has prefix length 0.
void AddIpv6Defaults(std::string_view table, std::vector<std::string>& found) {
  std::istringstream lines{std::string(table)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string destination, prefix, source, sourcePrefix, nextHop, metric, refCount, use, flags, interface;
    if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refCount >> use >> flags >> interface)) continue;
    if (prefix != "00") continue;
    if (Usable(interface, std::strtoul(flags.c_str(), nullptr, 16))) found.push_back(interface);
  }
}

// An interface is listed once per address, so one matching entry is enough. The loop ends through
// its condition rather than a return, so that the list is still freed.
bool IsUpAndRunning(const std::vector<std::string>& names) {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return false;
  bool running = false;
  for (const ifaddrs* i = interfaces; i && !running; i = i->ifa_next) {
    const bool up = (i->ifa_flags & IFF_UP) != 0 && (i->ifa_flags & IFF_RUNNING) != 0;
    running = up && i->ifa_name && std::find(names.begin(), names.end(), i->ifa_name) != names.end();
  }
  freeifaddrs(interfaces);
  return running;
}

}  // namespace

std::vector<std::string> DesktopDeviceBridge::DefaultRouteInterfaces(std::string_view ipv4Routes, std::string_view ipv6Routes) {
  std::vector<std::string> found;
  AddIpv4Defaults(ipv4Routes, found);
  AddIpv6Defaults(ipv6Routes, found);
  return found;
}

bool DesktopDeviceBridge::IsInternetReachable() const {
  if (forcedOffline) return false;
  const std::vector<std::string> routed = DefaultRouteInterfaces(ReadSmallFile("/proc/net/route"), ReadSmallFile("/proc/net/ipv6_route"));
  return !routed.empty() && IsUpAndRunning(routed);
}

}  // namespace Platform
