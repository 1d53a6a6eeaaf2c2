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

// The frequency of a tone that dominates the samples: whole cycles between the first and the last
// rising zero crossing, each crossing placed between its two samples.
inline double ZeroCrossingHz(std::span<const float> samples, int sampleRate) {
  double first = -1.0;
  double last = -1.0;
  int cycles = -1;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if (!(samples[i - 1] < 0.0f && samples[i] >= 0.0f)) continue;
    const double at = static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
    if (first < 0.0) first = at;
    last = at;
    ++cycles;
  }
  return cycles > 0 ? cycles * static_cast<double>(sampleRate) / (last - first) : 0.0;
}

// The amplitude of the `hz` component (a single-bin Fourier transform): a sine of amplitude a that
// fits a whole number of cycles into the samples gives a, any other whole-cycle tone gives 0.
inline double ToneAmplitude(std::span<const float> samples, double hz, int sampleRate) {
  if (samples.empty()) return 0.0;
  double re = 0.0;
  double im = 0.0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double angle = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / sampleRate;
    re += samples[i] * std::cos(angle);
    im += samples[i] * std::sin(angle);
  }
  return 2.0 * std::hypot(re, im) / static_cast<double>(samples.size());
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
