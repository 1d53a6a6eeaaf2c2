#include "engine/backend/sdl/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backend/sdl/SdlHandles.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace Engine {

bool SavePng(const Texture& image, const std::filesystem::path& path) {
  // SDL only reads the pixels through the surface; it does not write them.
  void* pixels = const_cast<std::uint8_t*>(image.Pixels());
  const Sdl::SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.Width(), image.Height(), 32, image.Width() * 4, SDL_PIXELFORMAT_RGBA32));
  if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    Log::Warning("[SDL] cannot save \"" + path.string() + "\": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace Engine
