#pragma once

#include <SDL.h>

#include <vector>

#include "engine/backend/sdl/SdlHandles.h"

namespace Engine::Sdl {

// The game controllers SDL knows, opened as they are plugged in and closed as they go, reported
// to `Input::Gamepad` through SDL's game controller API (so any pad with a mapping reads as an
// Xbox-style pad). One pad steers: the one that last pressed a button or moved its stick far; when
// it is unplugged the next one open takes over. B is also the back key.
class Gamepads {
 public:
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Takes the controller events among SDL's events; others are left alone.
  void Handle(const SDL_Event& event);

 private:
  struct Pad {
    SDL_JoystickID Id;
    GameControllerPtr Controller;
  };

  void Open(int deviceIndex);
  void Close(SDL_JoystickID id);
  void MakeActive(SDL_JoystickID id);
  void ReportActive();

  bool ready = false;
  std::vector<Pad> pads;
  SDL_JoystickID active = -1;
};

}  // namespace Engine::Sdl
