#pragma once

#include <string>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlHandles.h"

namespace Engine::Sdl {

// A renderer for `window` as `choice` asks, or null; `why` says which was taken and why.
RendererPtr CreateRenderer(SDL_Window* window, SdlRenderer choice, std::string& why);

// Whether an OpenGL renderer string names a rasteriser that runs on the processor.
bool IsSoftwareRasteriser(const std::string& glRenderer);

}  // namespace Engine::Sdl
