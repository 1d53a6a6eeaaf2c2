#pragma once

#include <filesystem>

namespace Engine {

class Texture;

// Writes RGBA pixels as a PNG file; false (and a warning in the log) when it cannot.
bool SavePng(const Texture& image, const std::filesystem::path& path);

}  // namespace Engine
