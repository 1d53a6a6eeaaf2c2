/*
 * Synthesizes the game's short effects sample by sample. Each function sets up its oscillators,
 * envelopes and filters, passes Render a lambda that advances them by one sample per call, and
 * gives the result to ToClip for levelling and conversion. That state lives in locals, so each
 * call starts afresh and calls share nothing they modify.
 */
#include "Art/SoundEffectArt.h"

#include <array>
#include <cmath>
#include <string>

#include "Art/Synth.h"

namespace Art::SoundEffectArt {

namespace {

using namespace Synth;

// `seconds` of a voice given as a function of the time since the start; the last 5 ms fade out so
// the sound never ends on a step.
template <typename Voice>
std::vector<float> Render(double seconds, Voice&& voice) {
  const auto length = static_cast<std::size_t>(std::lround(seconds * SampleRate));
  const double fadeStart = seconds - 0.005;
  std::vector<float> samples(length);
  for (std::size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / SampleRate;
    const float fade = t > fadeStart ? static_cast<float>((seconds - t) / 0.005) : 1.0f;
    // The voice is called exactly once per sample and in time order. The lambdas rely on this,
    // because their phases and envelopes advance with the calls and not with t.
    samples[i] = voice(t) * fade;
  }
  return samples;
}

// A struck bell: a sine with an inharmonic partial, frequency-modulated at first; one sample per
// `Next`.
class Bell {
 public:
  Bell(double hz, double decay) : step(hz / SampleRate), level(0.002, decay) {}
  float Next() {
    phase += step;
    const float bright = 0.32f * index.Next();
    // The modulation depth fades with a time constant of 0.08 s and the upper partial with 0.12 s,
    // so the strike is bright and the tail settles to a nearly pure sine. Phases count turns, so
    // 2.76 and 3.5 are ratios to the base pitch.
    return (Sine(phase + bright * Sine(phase * 3.5)) + 0.3f * Sine(phase * 2.76) * partial.Next()) * level.Next();
  }

 private:
  double step;
  double phase = 0.0;
  Decay index{0.08};
  Decay partial{0.12};
  AttackDecay level;
};

}  // namespace

std::vector<std::shared_ptr<const Engine::AudioClip>> Eat() {
  // One base pitch in hertz per variant. Raising EatVariants without adding an entry would leave a
  // pitch of 0.
  static constexpr std::array<double, EatVariants> bases{620.0, 700.0, 780.0, 660.0, 740.0};
  std::vector<std::shared_ptr<const Engine::AudioClip>> clips;
  for (int v = 0; v < EatVariants; ++v) {
    const double base = bases[v];
    double phase = 0.0;
    Decay glide(0.015);
    AttackDecay level(0.003, 0.028);
    // A quick upward blip: the pitch rises by half within 40 ms, a touch of the octave on top.
    const auto samples = Render(0.09, [&](double) {
      // The glide falls from 1 to 0, so the frequency climbs from base to 1.5 * base, for example
      // from 620 to 930 Hz. Adding up steps keeps the wave continuous while the pitch moves.
      phase += base * (1.5 - 0.5 * glide.Next()) / SampleRate;
      return (Sine(phase) + 0.12f * Sine(2.0 * phase)) * level.Next();
    });
    clips.push_back(ToClip("eat_" + std::to_string(v + 1), samples, 0.8f));
  }
  return clips;
}

std::shared_ptr<const Engine::AudioClip> Boost() {
  Noise noise(11);
  BandPass sweep;
  double phase = 0.0;
  const auto samples = Render(0.45, [&](double t) {
    // Rises quickly and then levels off: after 0.12 s it is at 0.63, which puts the noise band
    // near 2140 Hz and the tone near 250 Hz.
    const double rise = 1.0 - std::exp(-t / 0.12);
    const float air = sweep.Process(noise.Next(), 500.0 + 2600.0 * rise, 0.7f);
    phase += (110.0 + 220.0 * rise) / SampleRate;
    // Attack, hold and release finish at 0.12 + 0.33 = 0.45 s, the length of the clip.
    return (air * 1.4f + 0.35f * Sine(phase)) * Gate(t, 0.05, 0.12, 0.33);
  });
  return ToClip("boost", samples, 0.8f);
}

std::shared_ptr<const Engine::AudioClip> Kill() {
  Bell first(MidiHz(88.0), 0.15);
  Bell second(MidiHz(95.0), 0.2);
  double thump = 0.0;
  Decay drop(0.03);
  AttackDecay punch(0.001, 0.06);
  const auto samples = Render(0.55, [&](double t) {
    thump += (60.0 + 120.0 * drop.Next()) / SampleRate;
    // The second bell is not advanced until 0.08 s, so its attack begins there and not partway
    // through its decay. It sounds seven semitones above the first.
    return 0.5f * first.Next() + (t > 0.08 ? 0.5f * second.Next() : 0.0f) + 0.6f * Sine(thump) * punch.Next();
  });
  return ToClip("kill", samples, 0.85f);
}

std::shared_ptr<const Engine::AudioClip> Death() {
  Noise noise(23);
  LowPass dark(2400.0);
  LowPass burst(3000.0);
  double phase = 0.0;
  Decay fall(0.3);
  Decay closing(0.25);
  AttackDecay crash(0.001, 0.07);
  const auto samples = Render(1.0, [&](double t) {
    const double wobble = 1.0 + 0.03 * Sine(t * 7.0);
    // The step is computed once and used for both the phase and the oscillators, whose jump
    // smoothing needs the current step. The pitch falls from about 440 Hz towards 80 Hz, wavering
    // by 3 percent seven times a second.
    const double step = (80.0 + 360.0 * fall.Next()) * wobble / SampleRate;
    phase += step;
    dark.SetCutoff(300.0 + 2200.0 * closing.Next());
    // Half the phase needs half the step; this puts the square an octave below the saw.
    const float tone = dark.Process(Saw(phase, step) + 0.6f * Square(phase * 0.5, step * 0.5));
    return tone * Gate(t, 0.01, 0.55, 0.44) + 0.8f * burst.Process(noise.Next()) * crash.Next();
  });
  return ToClip("death", samples, 0.85f);
}

std::shared_ptr<const Engine::AudioClip> Click() {
  Noise noise(5);
  double phase = 0.0;
  AttackDecay tick(0.0003, 0.002);
  AttackDecay level(0.0008, 0.007);
  const auto samples = Render(0.04, [&](double) {
    phase += 1700.0 / SampleRate;
    // The noise has its own 2 ms decay, so it colours only the onset of the click.
    return (Sine(phase) * 0.8f + noise.Next() * 0.2f * tick.Next()) * level.Next();
  });
  return ToClip("click", samples, 0.7f);
}

std::shared_ptr<const Engine::AudioClip> Revive() {
  std::array<Bell, 4> bells{Bell(MidiHz(72.0), 0.22), Bell(MidiHz(76.0), 0.22), Bell(MidiHz(79.0), 0.22), Bell(MidiHz(84.0), 0.3)};  // C E G C
  const auto samples = Render(0.85, [&](double t) {
    float sum = 0.0f;
    for (std::size_t n = 0; n < bells.size(); ++n) {
      // Bells enter at 0, 0.09, 0.18 and 0.27 s. One that has not entered is left untouched, so it
      // begins with its full attack, and the earlier ones ring on beneath it.
      if (t >= 0.09 * static_cast<double>(n)) sum += bells[n].Next();
    }
    return sum * 0.4f;
  });
  return ToClip("revive", samples, 0.85f);
}

}  // namespace Art::SoundEffectArt
