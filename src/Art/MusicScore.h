#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Art {

// A note of a score: start and length in beats, pitch as a MIDI note number, loudness 0..1.
struct ScoreNote {
  double Beat = 0.0;
  double Length = 1.0;
  double Midi = 60.0;
  float Velocity = 1.0f;
};

enum class DrumKind { Kick, Snare, ClosedHat, OpenHat };

struct DrumHit {
  double Beat = 0.0;
  DrumKind Kind = DrumKind::Kick;
  float Velocity = 1.0f;
};

// One looping piece of music in 4/4: a melody over a chord part, a bass line and drums. The
// instruments (which the renderer picks by `Lively`) are soft for the menu and brighter and
// punchier for the match.
struct MusicScore {
  std::string Name;
  double Bpm = 100.0;
  int Bars = 16;
  bool Lively = false;
  std::vector<ScoreNote> Melody;
  std::vector<ScoreNote> Chords;
  std::vector<ScoreNote> Bass;
  std::vector<DrumHit> Drums;

  double Beats() const { return Bars * 4.0; }
  double SecondsPerBeat() const { return 60.0 / Bpm; }
};

namespace Scores {

// The calm menu piece: 16 bars at 96 beats a minute (40 seconds), C major, an electric-piano
// arpeggio under a soft lead.
MusicScore Menu();
// The match piece: 16 bars at 120 beats a minute (32 seconds), A minor, off-beat chord stabs, a
// driving bass and four-on-the-floor drums.
MusicScore Match();

// Notes written as "E5:3 D5:1 r:2": a note name with octave (or r for a rest) and a length in
// eighths, one after the other from `firstBeat`. Malformed tokens are skipped.
std::vector<ScoreNote> ParseLine(std::string_view text, double firstBeat, float velocity);

}  // namespace Scores
}  // namespace Art
