#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

// The game window as the player left it. Minimised is the desktop's "in the background": the
// runtime steps no frames (nothing moves, nothing is drawn) until the window comes back, and
// whatever else must stop then (audio, a clock for an app-open advert) listens for the change.
// Merely unfocused, the game keeps running. The backend reports the changes; main thread only.
class WindowState {
 public:
  static bool IsMinimised() { return minimised; }
  static bool HasFocus() { return focused; }

  static void SetMinimised(bool value);
  static void SetFocused(bool value);

  // `listener` is called after each change of either state; the token unsubscribes it.
  static int Subscribe(std::function<void()> listener);
  static void Unsubscribe(int token);

  // Back to a shown, focused window without listeners.
  static void Reset();

 private:
  static void Raise();

  static inline bool minimised = false;
  static inline bool focused = true;
  static inline std::vector<std::pair<int, std::function<void()>>> listeners;
  static inline int nextToken = 1;
};

}  // namespace Engine
