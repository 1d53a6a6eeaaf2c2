#pragma once

#include <algorithm>
#include <vector>

namespace Platform {

// Whether a screen of the platform (a system dialog, the game service's screens) is over the game.
// While one is, the system back key is that screen's: it closes it, and the game leaves the key
// alone, as it does on the phone, where those screens are windows of their own. Main thread only.
class SystemOverlay {
 public:
  static bool IsShowing() { return !showing.empty(); }
  static void SetShowing(const void* owner, bool isShowing) {
    std::erase(showing, owner);
    if (isShowing) showing.push_back(owner);
  }

 private:
  static inline std::vector<const void*> showing;
};

}  // namespace Platform
