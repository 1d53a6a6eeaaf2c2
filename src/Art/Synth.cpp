/*
 * Holds the parts of the synthesizer that need not be inline: the sine table, pitch conversion,
 * envelope and filter coefficients, the noise step and the final conversion to 16-bit clips.
 */
#include "Art/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"

namespace Art::Synth {

// Filled during static initialization, so Sine must not be called from another file's static
// initializers.
const std::array<float, SineTableSize + 1> SineTable = [] {
  std::array<float, SineTableSize + 1> values{};
  for (int i = 0; i <= SineTableSize; ++i) values[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / SineTableSize));
  return values;
}();

double MidiHz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

// After seconds * SampleRate calls the product has fallen to 1/e. The lower bound avoids dividing
// by zero.
Decay::Decay(double seconds) : factor(static_cast<float>(std::exp(-1.0 / (std::max(seconds, 1e-6) * SampleRate)))) {}

// At least one attack sample, so the division in Next is defined and the peak of 1 is reached.
AttackDecay::AttackDecay(double attack, double decay) : attackSamples(std::max(1L, std::lround(attack * SampleRate))), fall(decay) {}

float Noise::Next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  // Maps the 32-bit state to -1..1. The shifts above would keep a zero state at zero.
  return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

void LowPass::SetCutoff(double cutoffHz) {
  a = static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * cutoffHz / SampleRate));
}

float BandPass::Process(float x, double cutoffHz, float resonance) {
  // Capping the cutoff at a sixth of the sample rate, 7350 Hz, keeps f at 1 or below.
  const float f = static_cast<float>(2.0 * std::sin(std::numbers::pi * std::min(cutoffHz, SampleRate / 6.0) / SampleRate));
  const float damping = 2.0f * (1.0f - std::clamp(resonance, 0.0f, 0.95f));
  low += f * band;
  const float high = x - low - damping * band;
  band += f * high;
  return band;
}

std::shared_ptr<const Engine::AudioClip> ToClip(std::string name, std::span<const float> samples, float peak) {
  float largest = 0.0f;
  for (const float s : samples) largest = std::max(largest, std::abs(s));
  // Silent input gets a scale of 0, which avoids dividing by zero and yields a silent clip.
  const float scale = largest > 0.0f ? peak / largest : 0.0f;
  std::vector<std::int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [scale](float s) {
    const float x = std::clamp(s * scale, -1.0f, 1.0f) * 32767.0f;
    // The cast truncates towards zero, so half a step is added away from zero first to round to
    // the nearest value.
    return static_cast<std::int16_t>(x < 0.0f ? x - 0.5f : x + 0.5f);
  });
  return std::make_shared<Engine::AudioClip>(std::move(name), SampleRate, std::move(pcm));
}

}  // namespace Art::Synth
