#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

namespace Engine::SdlTest {

// Queues an event the way SDL's own drivers do; the backend reads it on its next frame.
inline void Post(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// A mouse button pressed or released (`type`) at a pixel of the window, y from the top.
inline void MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  Post(e);
}

// A key pressed, or held down when `repeat`, with the modifier keys `modifiers`.
inline void KeyDown(SDL_Keycode key, bool repeat = false, Uint16 modifiers = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = modifiers;
  e.key.repeat = repeat ? 1 : 0;
  Post(e);
}

// Text typed on the keyboard.
inline void Type(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
  Post(e);
}

}  // namespace Engine::SdlTest
