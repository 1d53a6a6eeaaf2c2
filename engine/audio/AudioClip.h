#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// A sound held in memory: mono 16-bit PCM at its own sample rate. Immutable once made, so players
// and backends can share it; `Id` is unique in the process and keys a backend's uploaded copy.
class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples);

  const std::string& Name() const { return name; }
  int SampleRate() const { return sampleRate; }
  const std::vector<std::int16_t>& Samples() const { return samples; }
  double LengthSeconds() const;
  std::uint64_t Id() const { return id; }

 private:
  std::string name;
  int sampleRate;
  std::vector<std::int16_t> samples;
  std::uint64_t id;
};

}  // namespace Engine
