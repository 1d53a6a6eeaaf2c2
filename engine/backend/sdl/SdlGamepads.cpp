/*
 * Turns SDL's controller events into the engine's gamepad state, one pad at a time. Handle sends
 * plug and unplug events to Open and Close, which keep the list of open pads, and passes on button
 * and axis events for the active pad. The active pad is remembered by its instance id, with -1 for
 * none, and MakeActive accepts only an id already in the list. Sticks and triggers are read afresh
 * from the controller by ReportActive, while buttons come from the events themselves.
 */
#include "engine/backend/sdl/SdlGamepads.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace Engine::Sdl {
namespace {

// A stick pushed this far (of 32767) makes its pad the one that steers.
constexpr int TakeOverDeflection = 16000;

// SDL's axis range is lopsided: 32767 gives 1, but -32768 would give slightly less than -1, hence
// the clamp.
float AxisValue(Sint16 value) { return std::max(static_cast<float>(value) / 32767.0f, -1.0f); }

// Buttons with no case here, such as the stick presses, give nullopt and Handle drops them.
std::optional<GamepadButton> ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
    default: return std::nullopt;
  }
}

}  // namespace

Gamepads::Gamepads() : ready(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
  // Pads already plugged in are announced as added by the first events, like new ones.
  if (!ready) Log::Warning(std::string("[SDL] no game controllers: ") + SDL_GetError());
}

Gamepads::~Gamepads() {
  // The controllers are closed while the subsystem is still running, since their handles belong to
  // it.
  pads.clear();
  Input::SetGamepadConnected(false);
  if (ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::Handle(const SDL_Event& event) {
  if (!ready) return;
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device this is a device index; in the other controller events it is an
      // instance id, the kind kept in the list.
      Open(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      // A press on another pad takes over before it is reported, so that first press already
      // counts. A release does not take over, and one from an inactive pad is dropped by the next
      // check.
      if (down && event.cbutton.which != active) MakeActive(event.cbutton.which);
      if (event.cbutton.which != active) break;
      const std::optional<GamepadButton> button = ButtonOf(event.cbutton.button);
      if (!button) break;
      Input::SetGamepadButton(*button, down);
      if (down && *button == GamepadButton::B) Input::PressBack();
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      // The threshold is about 0.49 of full travel and applies to each axis, triggers included.
      // Smaller movements, such as the drift of an idle stick, do not take control away.
      if (event.caxis.which != active && std::abs(event.caxis.value) >= TakeOverDeflection) MakeActive(event.caxis.which);
      if (event.caxis.which == active) ReportActive();
      break;
    default:
      break;
  }
}

void Gamepads::Open(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A negative id means SDL has no such device. Skipping an id that is already open keeps each pad
  // in the list once.
  if (id < 0 || std::any_of(pads.begin(), pads.end(), [id](const Pad& p) { return p.Id == id; })) return;
  GameControllerPtr controller(SDL_GameControllerOpen(deviceIndex));
  if (!controller) {
    Log::Warning(std::string("[SDL] cannot open a game controller: ") + SDL_GetError());
    return;
  }
  const char* name = SDL_GameControllerName(controller.get());
  Log::Info(std::string("[SDL] game controller connected: ") + (name ? name : "unnamed"));
  pads.push_back({id, std::move(controller)});
  if (active < 0) MakeActive(id);
}

void Gamepads::Close(SDL_JoystickID id) {
  const auto before = pads.size();
  std::erase_if(pads, [id](const Pad& p) { return p.Id == id; });
  if (pads.size() == before) return;
  Log::Info("[SDL] game controller disconnected");
  if (id != active) return;
  active = -1;
  if (pads.empty()) {
    Input::SetGamepadConnected(false);
  } else {
    // The pad that has been open longest takes over, and its current stick and trigger positions
    // are reported at once.
    MakeActive(pads.front().Id);
  }
}

void Gamepads::MakeActive(SDL_JoystickID id) {
  // An unknown id leaves the active pad as it was, which is why Handle compares the ids again
  // after calling this.
  if (std::none_of(pads.begin(), pads.end(), [id](const Pad& p) { return p.Id == id; })) return;
  active = id;
  Input::SetGamepadConnected(true);
  ReportActive();
}

void Gamepads::ReportActive() {
  const auto pad = std::find_if(pads.begin(), pads.end(), [this](const Pad& p) { return p.Id == active; });
  if (pad == pads.end()) return;
  SDL_GameController* c = pad->Controller.get();
  // SDL's y axes grow downwards; the engine's grow upwards.
  Input::SetGamepadStick({AxisValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)),
                          -AxisValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY))});
  Input::SetGamepadTriggers(AxisValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT)),
                            AxisValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
}

}  // namespace Engine::Sdl
