#pragma once

#include <filesystem>

namespace Engine {

class AudioClip;

// Writes a clip as a 16-bit mono PCM WAV file; false (and a warning) when the
// file cannot be written.
bool WriteWav(const AudioClip& clip, const std::filesystem::path& path);

}  // namespace Engine
