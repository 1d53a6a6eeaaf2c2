#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class AudioClip;
}

namespace Art {

// Building blocks of the generated sounds: band-limited oscillators, envelopes, simple filters and
// a deterministic noise source. Everything is a pure function of its inputs (no global state, no
// engine random numbers), so the sounds come out the same on every run and on any thread.
namespace Synth {

constexpr int SampleRate = 44100;

double MidiHz(double note);

// The fractional part of a phase in turns (negative phases too), without a call to floor.
inline double Wrap(double phase) {
  const double p = phase - static_cast<double>(static_cast<long long>(phase));
  return p < 0.0 ? p + 1.0 : p;
}

// One turn of a sine in a table, with one extra entry so interpolation never wraps.
constexpr int SineTableSize = 4096;
extern const std::array<float, SineTableSize + 1> SineTable;

// The PolyBLEP correction for a unit jump at phase 0, `t` the phase and `dt` the step.
inline double Blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Oscillators over a phase in turns; `increment` is the phase step per sample (hz / rate), which the
// saw and square use to round off their jumps (PolyBLEP) instead of aliasing. They run for every
// sample of every note, so they are inline.
inline float Sine(double phase) {
  const double position = Wrap(phase) * SineTableSize;
  const int index = static_cast<int>(position);
  const float fraction = static_cast<float>(position - index);
  return SineTable[index] + (SineTable[index + 1] - SineTable[index]) * fraction;
}

inline float Triangle(double phase) {
  const double p = Wrap(phase);
  return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
}

inline float Saw(double phase, double increment) {
  const double p = Wrap(phase);
  return static_cast<float>(2.0 * p - 1.0 - Blep(p, increment));
}

inline float Square(double phase, double increment) {
  const double p = Wrap(phase);
  const double naive = p < 0.5 ? 1.0 : -1.0;
  return static_cast<float>(naive + Blep(p, increment) - Blep(Wrap(p + 0.5), increment));
}

// An exponential fall from 1 with the time constant `seconds`, one sample per `Next` (a running
// product, far cheaper than an exp per sample).
class Decay {
 public:
  explicit Decay(double seconds);
  float Next() { return value *= factor; }

 private:
  float value = 1.0f;
  float factor;
};

// An envelope that rises linearly over `attack` seconds, then decays exponentially with the time
// constant `decay`; one sample per `Next`.
class AttackDecay {
 public:
  AttackDecay(double attack, double decay);
  float Next() {
    if (sample < attackSamples) return static_cast<float>(++sample) / static_cast<float>(attackSamples);
    return fall.Next();
  }

 private:
  long attackSamples;
  long sample = 0;
  Decay fall;
};
// Gate envelope: linear attack, held at 1 until `length`, then a linear release to 0.
inline float Gate(double t, double attack, double length, double release) {
  if (t < 0.0) return 0.0f;
  if (t < attack) return static_cast<float>(t / attack);
  if (t < length) return 1.0f;
  return static_cast<float>(1.0 - std::min(1.0, (t - length) / release));
}

// A reproducible white-noise stream in -1..1.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {}
  float Next();

 private:
  std::uint32_t state;
};

// One-pole low-pass filter with a cutoff in hertz (settable per sample, for sweeps).
class LowPass {
 public:
  explicit LowPass(double cutoffHz) { SetCutoff(cutoffHz); }
  void SetCutoff(double cutoffHz);
  float Process(float x) { return y += a * (x - y); }

 private:
  float a = 1.0f;
  float y = 0.0f;
};

// State-variable filter (band-pass output) with a cutoff in hertz and a resonance 0..1.
class BandPass {
 public:
  float Process(float x, double cutoffHz, float resonance);

 private:
  float low = 0.0f;
  float band = 0.0f;
};

// Samples scaled so their largest magnitude is `peak`, as 16-bit PCM in a clip.
std::shared_ptr<const Engine::AudioClip> ToClip(std::string name, std::span<const float> samples, float peak);

}  // namespace Synth
}  // namespace Art
