#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace Engine::Sdl {

// Owning handles for the SDL objects the backend creates; each frees its object with the matching
// SDL call, so every early return and every destructor order releases them correctly.
struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct GameControllerDeleter {
  void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
};
struct FontDeleter {
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;
using GameControllerPtr = std::unique_ptr<SDL_GameController, GameControllerDeleter>;

// A colour channel of 0..1 as a byte, rounded and clamped.
inline Uint8 ToByte(float channel) {
  const float scaled = channel * 255.0f + 0.5f;
  return static_cast<Uint8>(scaled <= 0.0f ? 0.0f : (scaled >= 255.0f ? 255.0f : scaled));
}

}  // namespace Engine::Sdl
