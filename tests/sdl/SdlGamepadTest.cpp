/*
 * Plugs virtual joysticks into SDL and checks the single gamepad state that Input exposes. A test
 * moves controls through the SDL handle it got from PlugIn, then calls NextFrame, and only after
 * that call do its expectations see the change. SDL's device list and Input are shared by the
 * whole process, so the fixture empties both around each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "OffscreenScene.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"

namespace Engine::SdlTest {
namespace {

// Pads plugged in through SDL's virtual joysticks, typed as game controllers so that SDL maps
// them like an Xbox pad: axes and buttons in SDL's own order.
class SdlGamepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(view.backend, nullptr);
    Application::SetTargetFrameRate(0);
    Input::Reset();
  }
  void TearDown() override {
    // Holds only pads still plugged in, because Unplug erases its own; no handle is closed twice.
    for (SDL_Joystick* pad : pads) SDL_JoystickClose(pad);
    while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
    // One more frame lets the backend notice the removals before the last Reset clears Input.
    NextFrame();
    Application::SetTargetFrameRate(60);
    Input::Reset();
  }

  // Plugs in a pad and returns the test's own handle on it, for moving its controls.
  SDL_Joystick* PlugIn() {
    // Sized by SDL's enum limits, so each controller axis and button is a valid index on the pad.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(device);
    EXPECT_NE(pad, nullptr) << SDL_GetError();
    pads.push_back(pad);
    return pad;
  }
  void Unplug(SDL_Joystick* pad) {
    // Read while the handle is open. Device indexes shift as pads come and go, so the instance id
    // is what finds the device again.
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
    SDL_JoystickClose(pad);
    std::erase(pads, pad);
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
      if (SDL_JoystickGetDeviceInstanceID(device) == id) SDL_JoystickDetachVirtual(device);
    }
  }
  static void Axis(SDL_Joystick* pad, SDL_GameControllerAxis axis, Sint16 value) {
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, axis, value), 0) << SDL_GetError();
  }
  static void Button(SDL_Joystick* pad, SDL_GameControllerButton button, bool down) {
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, button, down ? 1 : 0), 0) << SDL_GetError();
  }

  // EndFrame must come first: it retires one-frame state such as Pressed, which would otherwise
  // wipe out what BeginFrame has just read.
  void NextFrame() {
    Input::EndFrame();
    view.backend->BeginFrame();
  }

  static bool Held(GamepadButton button) { return Input::Gamepad().Held[static_cast<std::size_t>(button)]; }
  static bool Pressed(GamepadButton button) { return Input::Gamepad().Pressed[static_cast<std::size_t>(button)]; }

  OffscreenScene view;
  std::vector<SDL_Joystick*> pads;
};

TEST_F(SdlGamepadTest, APluggedInPadReportsItsStickTriggersAndButtons) {
  NextFrame();
  EXPECT_FALSE(Input::Gamepad().Connected);

  SDL_Joystick* pad = PlugIn();
  NextFrame();
  ASSERT_TRUE(Input::Gamepad().Connected);

  Axis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  // Half of the range with the sign flipped: about -0.5 from SDL becomes +0.5 in Input.
  Axis(pad, SDL_CONTROLLER_AXIS_LEFTY, -16384);  // SDL's up is negative
  Axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Button(pad, SDL_CONTROLLER_BUTTON_A, true);
  NextFrame();
  EXPECT_FLOAT_EQ(Input::Gamepad().LeftStick.x, 1.0f);
  EXPECT_NEAR(Input::Gamepad().LeftStick.y, 0.5f, 0.001f);
  EXPECT_FLOAT_EQ(Input::Gamepad().RightTrigger, 1.0f);
  EXPECT_TRUE(Held(GamepadButton::A));
  EXPECT_TRUE(Pressed(GamepadButton::A));
  EXPECT_FALSE(Input::BackPressed());

  Button(pad, SDL_CONTROLLER_BUTTON_A, false);
  Button(pad, SDL_CONTROLLER_BUTTON_B, true);
  NextFrame();
  EXPECT_FALSE(Held(GamepadButton::A));
  EXPECT_TRUE(Held(GamepadButton::B));
  EXPECT_TRUE(Input::BackPressed()) << "B is the back key";

  // Nothing changed on the pad, so B is still down, but Pressed and BackPressed last one frame.
  NextFrame();
  EXPECT_FALSE(Pressed(GamepadButton::B));
  EXPECT_FALSE(Input::BackPressed());
}

TEST_F(SdlGamepadTest, UnpluggingLetsGoAndTheOtherPadTakesOver) {
  SDL_Joystick* first = PlugIn();
  SDL_Joystick* second = PlugIn();
  NextFrame();
  Axis(first, SDL_CONTROLLER_AXIS_LEFTX, -32767);
  Button(first, SDL_CONTROLLER_BUTTON_X, true);
  NextFrame();
  EXPECT_FLOAT_EQ(Input::Gamepad().LeftStick.x, -1.0f);
  // The first pad's stick is still fully left, yet x reads 0 below: pads are not merged.
  Axis(second, SDL_CONTROLLER_AXIS_LEFTY, -32767);
  NextFrame();
  // The pad pushed last steers.
  EXPECT_FLOAT_EQ(Input::Gamepad().LeftStick.x, 0.0f);
  EXPECT_FLOAT_EQ(Input::Gamepad().LeftStick.y, 1.0f);

  // The first pad's stick counts at once, without a new movement.
  Unplug(second);
  NextFrame();
  ASSERT_TRUE(Input::Gamepad().Connected);
  EXPECT_FLOAT_EQ(Input::Gamepad().LeftStick.x, -1.0f);
  EXPECT_FALSE(Held(GamepadButton::X)) << "held before it took over: not reported as held";

  // Unplugged with its stick deflected, so the zero below shows that the last values are dropped.
  Unplug(first);
  NextFrame();
  EXPECT_FALSE(Input::Gamepad().Connected);
  EXPECT_FLOAT_EQ(Input::Gamepad().LeftStick.x, 0.0f);

  // Plugged in again later: hot-plugging works both ways.
  PlugIn();
  NextFrame();
  EXPECT_TRUE(Input::Gamepad().Connected);
}

}  // namespace
}  // namespace Engine::SdlTest
