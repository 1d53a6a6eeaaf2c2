#pragma once

#include <string_view>

namespace UI::Controls {

// The player's steering scheme, persisted in the settings store. The older key
// "_IsOriginalJoystick" is still read when the scheme was never stored, and kept up to date so an
// older build reading the same store agrees.
class ControlScheme {
 public:
  enum class Mode { Arrow = 0, Joystick = 1, Classic = 2 };

  ControlScheme() = delete;

  // A stored value outside the known modes reads as `Joystick`.
  static Mode Current();
  // Stores the mode (both keys) and flushes the store.
  static void SetCurrent(Mode mode);
  // Arrow -> Classic -> Joystick -> Arrow.
  static Mode Next(Mode mode);
  static std::string_view DisplayName(Mode mode);
};

}  // namespace UI::Controls
