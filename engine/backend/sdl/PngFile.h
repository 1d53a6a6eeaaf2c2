#pragma once

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace Engine {

class Texture;

// Writes `surface` to `path` as a PNG. SDL_image does not report failed writes (a full disk, a
// closed pipe), so the image is encoded in memory and the file written with every write and the
// close checked. False with `error` set on any failure.
bool SavePngFile(SDL_Surface* surface, const std::filesystem::path& path, std::string& error);
// Writes RGBA pixels as a PNG file; false (and a warning in the log) when it cannot.
bool SavePng(const Texture& image, const std::filesystem::path& path);

}  // namespace Engine
