/*
 * Hands a URL to SDL and turns a failure into a message that is never empty.
 */
#include "engine/backend/sdl/SdlUrlOpener.h"

#include <SDL.h>

namespace Engine {

std::optional<std::string> SdlOpenUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return std::nullopt;
  const char* error = SDL_GetError();
  return std::string(error && *error ? error : "the desktop could not open the address");
}

}  // namespace Engine
