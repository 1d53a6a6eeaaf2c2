/*
 * Loads, saves, cycles and names the steering scheme. SetCurrent writes both the scheme and its
 * older joystick flag, while Current uses the flag only if the scheme was never stored.
 */
#include "UI/Controls/ControlScheme.h"
#include "Settings/StoredSettings.h"

#include "engine/core/PlayerPrefs.h"

namespace UI::Controls {

using Engine::PlayerPrefs;

ControlScheme::Mode ControlScheme::Current() {
  // The key's presence is tested because Read would return the default and hide that nothing was
  // stored.
  if (!PlayerPrefs::HasKey(Settings::PlayerPrefsKeys::ControlScheme.Name))
    return Settings::Read(Settings::PlayerPrefsKeys::IsOriginalJoystick) == 1 ? Mode::Joystick : Mode::Arrow;
  const int stored = Settings::Read(Settings::PlayerPrefsKeys::ControlScheme);
  // A stored number outside 0 to 2, such as 7, falls back to the joystick instead of becoming an
  // invalid Mode.
  return stored >= 0 && stored <= 2 ? static_cast<Mode>(stored) : Mode::Joystick;
}

void ControlScheme::SetCurrent(Mode mode) {
  PlayerPrefs::SetInt(Settings::PlayerPrefsKeys::ControlScheme.Name, static_cast<int>(mode));
  PlayerPrefs::SetInt(Settings::PlayerPrefsKeys::IsOriginalJoystick.Name, mode == Mode::Joystick ? 1 : 0);
  PlayerPrefs::Save();
}

// Cycles Arrow, Classic, Joystick and back to Arrow.
ControlScheme::Mode ControlScheme::Next(Mode mode) {
  switch (mode) {
    case Mode::Arrow:
      return Mode::Classic;
    case Mode::Classic:
      return Mode::Joystick;
    case Mode::Joystick:
      break;
  }
  return Mode::Arrow;
}

std::string_view ControlScheme::DisplayName(Mode mode) {
  switch (mode) {
    case Mode::Arrow:
      return "Arrow";
    case Mode::Classic:
      return "Classic";
    case Mode::Joystick:
      break;
  }
  return "Joystick";
}

}  // namespace UI::Controls
