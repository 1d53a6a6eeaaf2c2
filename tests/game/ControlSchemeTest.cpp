/*
 * Checks how the chosen control scheme is read from the preferences, written back and cycled. Two
 * keys hold it: the newer one stores 0 for Arrow, 1 for Joystick and 2 for Classic, and the older
 * one tells just joystick (1) from the rest. Reading prefers the newer key, while storing updates
 * both so that they agree.
 */
#include "UI/Controls/ControlScheme.h"

#include <gtest/gtest.h>

#include "engine/core/PlayerPrefs.h"

namespace {

using Engine::PlayerPrefs;
using Mode = UI::Controls::ControlScheme::Mode;
using UI::Controls::ControlScheme;

TEST(ControlSchemeTest, ReadsTheStoredSchemeAndTheOlderKey) {
  struct Case {
    int Scheme;  // -100: not stored
    int Legacy;  // -100: not stored
    Mode Expected;
  };
  // A stored scheme out of range, such as 5 or -1, gives Joystick and doesn't fall back to the
  // older key, which says Arrow in those rows.
  const Case cases[] = {
      {-100, -100, Mode::Joystick},  // fresh install
      {-100, 0, Mode::Arrow},        {-100, 1, Mode::Joystick}, {-100, 5, Mode::Arrow},
      {0, 1, Mode::Arrow},           {1, 0, Mode::Joystick},    {2, 1, Mode::Classic},
      {5, 0, Mode::Joystick},        {-1, 0, Mode::Joystick},
  };
  for (const Case& c : cases) {
    // Rows with -100 rely on the key being absent, so the store is set up again before each row.
    PlayerPrefs::UseInMemory();
    if (c.Scheme != -100) PlayerPrefs::SetInt("control_scheme", c.Scheme);
    if (c.Legacy != -100) PlayerPrefs::SetInt("_IsOriginalJoystick", c.Legacy);
    EXPECT_EQ(ControlScheme::Current(), c.Expected) << c.Scheme << " " << c.Legacy;
  }
}

TEST(ControlSchemeTest, StoringWritesBothKeys) {
  PlayerPrefs::UseInMemory();
  ControlScheme::SetCurrent(Mode::Classic);
  EXPECT_EQ(PlayerPrefs::GetInt("control_scheme", -1), 2);
  // The older key has no value for Classic, so it gets 0, the same as for Arrow.
  EXPECT_EQ(PlayerPrefs::GetInt("_IsOriginalJoystick", -1), 0);
  ControlScheme::SetCurrent(Mode::Joystick);
  EXPECT_EQ(PlayerPrefs::GetInt("control_scheme", -1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("_IsOriginalJoystick", -1), 1);
  EXPECT_EQ(ControlScheme::Current(), Mode::Joystick);
}

TEST(ControlSchemeTest, CyclesAndNames) {
  // The cycle runs Arrow, Classic, Joystick, which in stored numbers is 0, 2, 1 and not counting
  // order.
  EXPECT_EQ(ControlScheme::Next(Mode::Arrow), Mode::Classic);
  EXPECT_EQ(ControlScheme::Next(Mode::Classic), Mode::Joystick);
  EXPECT_EQ(ControlScheme::Next(Mode::Joystick), Mode::Arrow);
  EXPECT_EQ(ControlScheme::DisplayName(Mode::Arrow), "Arrow");
  EXPECT_EQ(ControlScheme::DisplayName(Mode::Joystick), "Joystick");
  EXPECT_EQ(ControlScheme::DisplayName(Mode::Classic), "Classic");
}

}  // namespace
