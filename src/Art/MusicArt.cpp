#include "Art/MusicArt.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <vector>

#include "Art/DrumKit.h"
#include "Art/LoopBuffer.h"
#include "Art/Synth.h"

namespace Art::MusicArt {

namespace {

using namespace Synth;

struct Timing {
  double secondsPerBeat;
  long StartSample(double beat) const { return std::lround(beat * secondsPerBeat * SampleRate); }
  double Seconds(double beats) const { return beats * secondsPerBeat; }
};

// One part of a piece: its notes rendered one at a time into a reused scratch run, then added at
// their place in the loop.
class Part {
 public:
  Part(LoopBuffer& out, const Timing& timing) : out(out), timing(timing) {}

  // `seconds` of a voice, given as a function of the seconds since the note began, from `beat` on.
  // The last 10 ms fade out, so a tail cut short never clicks.
  template <typename Voice>
  void Note(double beat, double seconds, Voice&& voice) {
    scratch.resize(static_cast<std::size_t>(std::lround(seconds * SampleRate)));
    for (std::size_t i = 0; i < scratch.size(); ++i) scratch[i] = voice(static_cast<double>(i) / SampleRate);
    const std::size_t fade = std::min<std::size_t>(scratch.size(), SampleRate / 100);
    for (std::size_t i = 0; i < fade; ++i) scratch[scratch.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    out.Add(timing.StartSample(beat), scratch);
  }

 private:
  LoopBuffer& out;
  const Timing& timing;
  std::vector<float> scratch;
};

// One voice of each part, for one note of the score.
using NoteVoice = void (*)(Part&, const MusicScore&, const Timing&, const ScoreNote&);

void LeadNote(Part& part, const MusicScore& score, const Timing& timing, const ScoreNote& note) {
  const double hz = MidiHz(note.Midi);
  const double held = timing.Seconds(note.Length) * 0.92;
  double phase = 0.0;
  double detuned = 0.0;
  LowPass tone(score.Lively ? 3200.0 : 6000.0);
  part.Note(note.Beat, held + 0.15, [&](double t) {
    const double vibrato = t > 0.15 ? 1.0 + 0.004 * Sine(t * 5.0) : 1.0;
    const double step = hz * vibrato / SampleRate;
    phase += step;
    detuned += step * 1.003;
    float wave = 0.0f;
    if (score.Lively) wave = 0.5f * Square(phase, step) + 0.4f * Saw(detuned, step);
    else wave = 0.75f * Sine(phase) + 0.25f * Triangle(phase);
    return tone.Process(wave) * Gate(t, score.Lively ? 0.006 : 0.025, held, score.Lively ? 0.06 : 0.14) * note.Velocity;
  });
}

// A dotted-eighth echo with three fading repeats gives the lead some room.
void Echo(LoopBuffer& lead, const MusicScore& score, const Timing& timing) {
  std::vector<float> echo = lead.Samples();
  const long delay = timing.StartSample(0.75);
  float gain = score.Lively ? 0.28f : 0.38f;
  for (float& s : echo) s *= gain;
  for (int tap = 1; tap <= 3; ++tap) {
    lead.Add(delay * tap, echo);
    for (float& s : echo) s *= 0.5f;
  }
}

void ChordNote(Part& part, const MusicScore& score, const Timing& timing, const ScoreNote& note) {
  const double step = MidiHz(note.Midi) / SampleRate;
  double phase = 0.0;
  if (score.Lively) {
    // Short saw stabs through a warm filter.
    LowPass warm(1800.0);
    const double held = timing.Seconds(note.Length);
    part.Note(note.Beat, held + 0.05, [&](double t) {
      phase += step;
      return warm.Process(Saw(phase, step)) * Gate(t, 0.003, held, 0.05) * note.Velocity;
    });
  } else {
    // An electric piano: a sine, frequency-modulated by itself with a fading index.
    Decay index(0.25);
    AttackDecay level(0.004, 0.3);
    part.Note(note.Beat, 0.7, [&](double) {
      phase += step;
      return Sine(phase + 0.19 * index.Next() * Sine(phase)) * level.Next() * note.Velocity;
    });
  }
}

void BassNote(Part& part, const MusicScore& score, const Timing& timing, const ScoreNote& note) {
  const double step = MidiHz(note.Midi) / SampleRate;
  const double held = timing.Seconds(note.Length);
  double phase = 0.0;
  LowPass pluck(1500.0);
  Decay closing(0.07 / 32.0);
  long sample = 0;
  part.Note(note.Beat, held + 0.08, [&](double t) {
    phase += step;
    if (!score.Lively) return (0.8f * Sine(phase) + 0.2f * Triangle(phase)) * Gate(t, 0.01, held, 0.08) * note.Velocity;
    // The filter closes after each pluck; moving it every 32 samples is smooth enough.
    if (sample++ % 32 == 0) pluck.SetCutoff(250.0 + 1400.0 * closing.Next());
    return pluck.Process(Saw(phase, step) + 0.5f * Sine(phase)) * Gate(t, 0.003, held, 0.04) * note.Velocity;
  });
}

void Drums(LoopBuffer& out, const MusicScore& score, const Timing& timing) {
  std::uint32_t seed = 1;
  for (const DrumHit& hit : score.Drums) DrumKit::Hit(out, timing.StartSample(hit.Beat), hit.Kind, hit.Velocity, score.Lively, seed++);
}

}  // namespace

std::shared_ptr<const Engine::AudioClip> Render(const MusicScore& score) {
  const Timing timing{score.SecondsPerBeat()};
  const auto length = static_cast<std::size_t>(timing.StartSample(score.Beats()));
  // The melody and the chords cost the most, so their notes are cut into runs rendered side by
  // side; a layer's runs are summed in order before its finish (the lead's echo) and the mix.
  struct Layer {
    const std::vector<ScoreNote>* notes;  // null: the drums
    NoteVoice voice;
    int runs;
    float gain;
    bool echo;
  };
  const std::vector<Layer> layers = {{&score.Melody, LeadNote, 3, score.Lively ? 0.42f : 0.5f, true},
                                     {&score.Chords, ChordNote, 2, score.Lively ? 0.16f : 0.22f, false},
                                     {&score.Bass, BassNote, 1, score.Lively ? 0.5f : 0.55f, false},
                                     {nullptr, nullptr, 1, score.Lively ? 0.6f : 0.4f, false}};
  std::vector<std::vector<std::future<LoopBuffer>>> runs(layers.size());
  for (std::size_t l = 0; l < layers.size(); ++l) {
    const Layer& layer = layers[l];
    for (int r = 0; r < layer.runs; ++r) {
      runs[l].push_back(std::async(std::launch::async, [&score, &timing, &layer, length, r] {
        LoopBuffer buffer(length);
        if (!layer.notes) {
          Drums(buffer, score, timing);
          return buffer;
        }
        const std::size_t count = layer.notes->size();
        const std::size_t begin = count * static_cast<std::size_t>(r) / static_cast<std::size_t>(layer.runs);
        const std::size_t end = count * static_cast<std::size_t>(r + 1) / static_cast<std::size_t>(layer.runs);
        Part part(buffer, timing);
        for (std::size_t n = begin; n < end; ++n) layer.voice(part, score, timing, (*layer.notes)[n]);
        return buffer;
      }));
    }
  }
  std::vector<float> mix(length, 0.0f);
  for (std::size_t l = 0; l < layers.size(); ++l) {
    LoopBuffer sum = runs[l][0].get();
    for (std::size_t r = 1; r < runs[l].size(); ++r) sum.Add(0, runs[l][r].get().Samples());
    if (layers[l].echo) Echo(sum, score, timing);
    for (std::size_t i = 0; i < length; ++i) mix[i] += sum.Samples()[i] * layers[l].gain;
  }
  // A gentle saturation (a rational approximation of tanh) rounds off the few loudest drum peaks
  // before the level is set.
  for (float& s : mix) {
    const float x = std::clamp(1.4f * s, -3.0f, 3.0f);
    s = x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
  }
  return ToClip(score.Name, mix, 0.89f);
}

}  // namespace Art::MusicArt
