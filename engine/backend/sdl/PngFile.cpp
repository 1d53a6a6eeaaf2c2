/*
 * Encodes a picture into memory first and writes the file afterwards, so a failed encoding leaves
 * an existing file untouched. `SavePng` wraps the texture in a surface, `SavePngFile` runs the
 * encoder into a string and `WriteFile` stores it. Error text travels back up through `error`, and
 * `SavePng` logs it.
 */
#include "engine/backend/sdl/PngFile.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/backend/sdl/SdlHandles.h"
#include "engine/core/Log.h"
#include "engine/core/WriteAll.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

// An SDL stream that appends whatever is written to it to a string.
size_t SDLCALL AppendBytes(SDL_RWops* stream, const void* data, size_t size, size_t count) {
  static_cast<std::string*>(stream->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
  // SDL expects the number of items written, not bytes; a smaller number would mean failure.
  return count;
}

std::string Describe(int error) { return std::error_code(error, std::generic_category()).message(); }

bool WriteFile(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
  // An existing file is emptied here, before the new bytes are written.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = Describe(errno);
    return false;
  }
  if (!WriteAll(fd, bytes, error)) {
    ::close(fd);
    return false;
  }
  // Some write errors show up only on closing, so this counts as a failure too.
  if (::close(fd) != 0) {
    error = Describe(errno);
    return false;
  }
  return true;
}

}  // namespace

bool SavePngFile(SDL_Surface* surface, const std::filesystem::path& path, std::string& error) {
  std::string bytes;
  SDL_RWops* stream = SDL_AllocRW();
  if (!stream) {
    error = SDL_GetError();
    return false;
  }
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->write = AppendBytes;
  // Points at a local string, which outlives the stream freed below.
  stream->hidden.unknown.data1 = &bytes;
  // The encoder must leave the stream open: no close function is set on it.
  const bool encoded = IMG_SavePNG_RW(surface, stream, /*freedst=*/0) == 0;
  SDL_FreeRW(stream);
  if (!encoded || bytes.empty()) {
    error = encoded ? "the encoder wrote nothing" : IMG_GetError();
    return false;
  }
  return WriteFile(path, bytes, error);
}

bool SavePng(const Texture& image, const std::filesystem::path& path) {
  // SDL only reads the pixels through the surface; it does not write them.
  void* pixels = const_cast<std::uint8_t*>(image.Pixels());
  // The surface borrows the pixels. Each row is 4 bytes a pixel, so 100 pixels take 400.
  const Sdl::SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.Width(), image.Height(), 32, image.Width() * 4, SDL_PIXELFORMAT_RGBA32));
  std::string error = surface ? "" : SDL_GetError();
  if (!surface || !SavePngFile(surface.get(), path, error)) {
    Log::Warning("[SDL] cannot save \"" + path.string() + "\": " + error);
    return false;
  }
  return true;
}

}  // namespace Engine
