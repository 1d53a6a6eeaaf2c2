#pragma once

#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/backend/openal/OpenAlOutput.h"

namespace Testing {

// Measures on rendered samples: loudness and the frequency of the strongest tone.
inline double Rms(std::span<const float> samples) {
  if (samples.empty()) return 0.0;
  double sum = 0.0;
  for (const float s : samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

// Rising zero crossings per second: the frequency of a tone that dominates the mix.
inline double ZeroCrossingHz(std::span<const float> samples, int sampleRate) {
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i)
    if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) ++crossings;
  return samples.empty() ? 0.0 : crossings * static_cast<double>(sampleRate) / static_cast<double>(samples.size());
}

// A pure tone as a clip.
inline std::shared_ptr<const Engine::AudioClip> ToneClip(double hz, double seconds, double amplitude, int sampleRate = 48000) {
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * sampleRate));
  for (std::size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(std::lround(32767.0 * amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / sampleRate)));
  return std::make_shared<Engine::AudioClip>("tone", sampleRate, std::move(pcm));
}

// The loopback mix of an output, rendered in blocks the way a sound card would pull them.
class LoopbackListener {
 public:
  static constexpr int SampleRate = 48000;
  explicit LoopbackListener(Engine::OpenAlOutput& output) : output(output) {}

  std::vector<float> Listen(double seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * SampleRate));
    output.Render(samples.data(), static_cast<int>(samples.size()));
    return samples;
  }

 private:
  Engine::OpenAlOutput& output;
};

}  // namespace Testing
