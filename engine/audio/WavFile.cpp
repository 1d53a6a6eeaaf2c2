/*
 * Writes a 44-byte header and then the samples, with numbers going through `Put` so that the
 * host's byte order does not matter.
 */
#include "engine/audio/WavFile.h"

#include <cstdint>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

// WAV is little-endian throughout.
void Put(std::ofstream& out, std::uint32_t value, int bytes) {
  // 0x1234 in 2 bytes goes out as 0x34, then 0x12.
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool WriteWav(const AudioClip& clip, const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const auto dataBytes = static_cast<std::uint32_t>(clip.Samples().size() * 2);
  const auto rate = static_cast<std::uint32_t>(clip.SampleRate());
  out.write("RIFF", 4);
  // The size of what follows this field: 36 more header bytes and the samples.
  Put(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  Put(out, 16, 4);        // format chunk size
  Put(out, 1, 2);         // PCM
  Put(out, 1, 2);         // mono
  Put(out, rate, 4);
  Put(out, rate * 2, 4);  // bytes per second
  Put(out, 2, 2);         // bytes per frame
  Put(out, 16, 2);        // bits per sample
  out.write("data", 4);
  Put(out, dataBytes, 4);
  // The unsigned cast keeps the bit pattern: -2 is written as 0xFE 0xFF.
  for (const std::int16_t sample : clip.Samples()) Put(out, static_cast<std::uint16_t>(sample), 2);
  out.flush();
  // The stream's error state sticks, so one check after the flush covers the opening and the
  // writes.
  if (out) return true;
  Log::Warning("[Audio] could not write " + path.string());
  return false;
}

}  // namespace Engine
