/*
 * Writes the sound library's clips to a folder as WAV files, printing the path and length of each
 * one written and then the time their generation took.
 */
#include "Audio/AudioExport.h"

#include <cstdio>
#include <system_error>

#include "Art/SoundLibrary.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace Audio {

bool ExportClips(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    Engine::Log::Warning("[Audio] cannot make " + folder.string() + ": " + error.message());
    return false;
  }
  const Art::SoundLibrary& library = Art::SoundLibrary::Get();
  bool written = true;
  for (const auto& clip : library.All()) {
    const auto path = folder / (clip->Name() + ".wav");
    // A failed clip makes the result false but does not stop the others from being written.
    if (!Engine::WriteWav(*clip, path)) {
      written = false;
      continue;
    }
    std::printf("%s  %.2f s\n", path.string().c_str(), clip->LengthSeconds());
  }
  std::printf("generated in %.1f ms\n", library.GenerationMilliseconds);
  return written;
}

}  // namespace Audio
