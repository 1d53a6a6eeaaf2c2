#pragma once

#include <string>

namespace Engine {
class Runtime;
}

// Plugs the desktop service stand-ins into the game for a window run: the services file
// "services.json" of the data folder, overridden by the flags, then FirebaseService's SDK and
// the crash reporter. Unplugged (events written out, threads stopped) when it goes.
class DesktopServices {
 public:
  DesktopServices(const std::string& remoteConfig, const std::string& collector);
  ~DesktopServices();
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;
};
