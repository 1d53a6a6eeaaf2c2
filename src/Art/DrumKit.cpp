/*
 * Builds each drum hit sample by sample from oscillators, filtered noise and decaying envelopes,
 * then mixes the finished block into the loop at the hit's start.
 */
#include "Art/DrumKit.h"

#include <cmath>
#include <vector>

#include "Art/LoopBuffer.h"
#include "Art/Synth.h"

namespace Art::DrumKit {

namespace {

using namespace Synth;

// Calls `voice` once per sample in time order, since the voices carry phase, filter and envelope
// state.
template <typename Voice>
void Render(LoopBuffer& out, long start, double seconds, Voice&& voice) {
  // Reused between hits on the same thread; every sample is overwritten, so leftovers don't
  // matter.
  thread_local std::vector<float> scratch;
  scratch.resize(static_cast<std::size_t>(std::lround(seconds * SampleRate)));
  for (float& sample : scratch) sample = voice();
  out.Add(start, scratch);
}

}  // namespace

void Hit(LoopBuffer& out, long start, DrumKind kind, float velocity, bool punchy, std::uint32_t seed) {
  Noise noise(seed);
  switch (kind) {
    case DrumKind::Kick: {
      double phase = 0.0;
      const double top = punchy ? 160.0 : 110.0;
      Decay drop(0.035);
      AttackDecay level(0.002, punchy ? 0.18 : 0.22);
      Render(out, start, 0.4, [&] {
        // Accumulating phase lets the pitch slide towards 48 Hz without jumps in the wave.
        phase += (48.0 + top * drop.Next()) / SampleRate;
        return Sine(phase) * level.Next() * velocity;
      });
      break;
    }
    case DrumKind::Snare: {
      double phase = 0.0;
      LowPass body(punchy ? 9000.0 : 5000.0);
      LowPass low(900.0);
      AttackDecay tone(0.001, 0.05);
      AttackDecay rattle(0.001, punchy ? 0.09 : 0.13);
      Render(out, start, 0.3, [&] {
        phase += 185.0 / SampleRate;
        const float hiss = body.Process(noise.Next());
        // Subtracting the low-passed part leaves only the band between the two cut-offs.
        const float snap = hiss - low.Process(hiss);
        return (0.5f * Sine(phase) * tone.Next() + snap * rattle.Next()) * velocity;
      });
      break;
    }
    case DrumKind::ClosedHat:
    case DrumKind::OpenHat: {
      LowPass low(7000.0);
      const bool open = kind == DrumKind::OpenHat;
      AttackDecay level(0.0005, open ? 0.14 : 0.022);
      Render(out, start, open ? 0.45 : 0.09, [&] {
        const float n = noise.Next();
        // The noise minus its low-passed copy leaves the highs.
        return (n - low.Process(n)) * level.Next() * velocity * 0.6f;
      });
      break;
    }
  }
}

}  // namespace Art::DrumKit
