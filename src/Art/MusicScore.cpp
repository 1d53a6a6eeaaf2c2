/*
 * Composes the two looping pieces as lists of timed notes and drum hits. Each piece starts from a
 * common frame, parses its melody from one string per bar, then walks the bars and derives chords,
 * bass and drums from a four-chord progression that repeats every four bars. Times are beats from
 * the start of the piece, four to a bar. Drum hits are appended pattern by pattern, so that list
 * is not sorted by beat.
 */
#include "Art/MusicScore.h"

#include <array>
#include <cctype>
#include <charconv>

namespace Art::Scores {

namespace {

struct Chord {
  int Root;  // pitch class, C = 0
  bool Minor;
};

// Semitones above the root: root, third, fifth and octave. Only the third differs between minor
// and major.
std::array<int, 4> Tones(Chord chord) { return {0, chord.Minor ? 3 : 4, 7, 12}; }

// The chord's root in the middle register, for the chord part.
int MidRoot(Chord chord) {
  // Lands in 55..66 for roots 0..11: G stays at 55, while C goes from 48 to 60.
  int midi = 48 + chord.Root;
  while (midi < 55) midi += 12;
  return midi;
}

// The chord's root in the bass register (E2..D#3).
int BassRoot(Chord chord) {
  int midi = 36 + chord.Root;
  // Roots below E move up an octave, so C plays at 48 but F stays at 41.
  if (midi < 40) midi += 12;
  return midi;
}

// "C#5" -> 73; -1 when it is not a note name.
int ParseNoteName(std::string_view name) {
  static constexpr std::array<int, 7> classes{9, 11, 0, 2, 4, 5, 7};  // A..G
  if (name.size() < 2) return -1;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return -1;
  int pitch = classes[letter - 'A'];
  std::size_t next = 1;
  // The length check above guarantees this character exists. An accidental may push the pitch to
  // -1 or 12, which carries into the neighbouring octave: Cb4 gives 59, the same as B3.
  if (name[next] == '#') pitch += 1, ++next;
  else if (name[next] == 'b') pitch -= 1, ++next;
  int octave = 0;
  const auto [end, error] = std::from_chars(name.data() + next, name.data() + name.size(), octave);
  // The octave must be present and use up the rest of the name, so "C#" and "C5x" are both
  // rejected.
  if (error != std::errc() || end != name.data() + name.size()) return -1;
  return 12 * (octave + 1) + pitch;
}

void AddMelody(MusicScore& score, const std::vector<std::string_view>& bars, float velocity) {
  for (std::size_t bar = 0; bar < bars.size(); ++bar) {
    // Each bar starts at its own multiple of four beats, so a bar whose lengths don't add up
    // cannot shift the bars after it.
    const auto notes = ParseLine(bars[bar], 4.0 * static_cast<double>(bar), velocity);
    score.Melody.insert(score.Melody.end(), notes.begin(), notes.end());
  }
}

MusicScore Frame(std::string name, double bpm, bool lively) {
  MusicScore score;
  score.Name = std::move(name);
  score.Bpm = bpm;
  // Both melodies list 16 bars and the match's closing snare run uses absolute beats, so a
  // different count means changing those as well.
  score.Bars = 16;
  score.Lively = lively;
  return score;
}

}  // namespace

// Keeps a running beat that each note or rest advances: "E5:3 D5:1" from beat 4 puts E5 at 4 for
// 1.5 beats and D5 at 5.5 for 0.5.
std::vector<ScoreNote> ParseLine(std::string_view text, double firstBeat, float velocity) {
  std::vector<ScoreNote> notes;
  double beat = firstBeat;
  while (!text.empty()) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    const std::string_view token = text.substr(0, text.find(' '));
    text.remove_prefix(token.size());
    const std::size_t colon = token.find(':');
    if (colon == std::string_view::npos) continue;
    int eighths = 0;
    const auto [end, error] = std::from_chars(token.data() + colon + 1, token.data() + token.size(), eighths);
    // A skipped token takes no time, so whatever follows it starts earlier.
    if (error != std::errc() || eighths <= 0) continue;
    const double length = eighths * 0.5;
    const std::string_view name = token.substr(0, colon);
    if (name != "r") {
      const int midi = ParseNoteName(name);
      if (midi < 0) continue;
      notes.push_back({beat, length, static_cast<double>(midi), velocity});
    }
    beat += length;
  }
  return notes;
}

MusicScore Menu() {
  MusicScore score = Frame("menu_music", 96.0, false);
  const std::array<Chord, 4> progression{{{0, false}, {9, true}, {5, false}, {7, false}}};  // C Am F G
  AddMelody(score,
            {"E5:3 D5:1 C5:2 G4:2", "A4:3 C5:1 E5:4", "F5:3 E5:1 D5:2 C5:2", "D5:6 r:2",
             "E5:3 D5:1 C5:2 E5:2", "G5:3 E5:1 C5:4", "A5:2 G5:2 F5:2 E5:2", "D5:4 B4:2 D5:2",
             "G5:4 E5:4", "A5:4 E5:2 C5:2", "F5:2 A5:2 C6:3 A5:1", "G5:6 r:2",
             "E5:3 D5:1 C5:2 G4:2", "A4:3 C5:1 E5:2 D5:2", "C5:2 A4:2 F5:2 E5:2", "D5:4 G4:2 B4:2"},
            0.8f);
  // Indices into the chord's tones, one per eighth; over C this plays 60 64 67 72 67 64 67 64.
  static constexpr std::array<int, 8> arpeggio{0, 1, 2, 3, 2, 1, 2, 1};
  for (int bar = 0; bar < score.Bars; ++bar) {
    const Chord chord = progression[bar % 4];
    const auto tones = Tones(chord);
    const double first = bar * 4.0;
    for (int step = 0; step < 8; ++step) {
      score.Chords.push_back({first + step * 0.5, 0.5, static_cast<double>(MidRoot(chord) + tones[arpeggio[step]]),
                              step % 2 == 0 ? 0.6f : 0.45f});
    }
    const double root = BassRoot(chord);
    // Root, root, fifth, octave: 48, 48, 55, 60 over C. Each note stops a tenth of a beat before
    // the next begins.
    score.Bass.push_back({first, 1.4, root, 0.9f});
    score.Bass.push_back({first + 1.5, 0.4, root, 0.6f});
    score.Bass.push_back({first + 2.0, 1.4, root + 7.0, 0.8f});
    score.Bass.push_back({first + 3.5, 0.4, root + 12.0, 0.6f});
    score.Drums.push_back({first, DrumKind::Kick, 0.7f});
    score.Drums.push_back({first + 2.5, DrumKind::Kick, 0.5f});
    score.Drums.push_back({first + 1.0, DrumKind::Snare, 0.35f});
    score.Drums.push_back({first + 3.0, DrumKind::Snare, 0.35f});
    for (int step = 0; step < 8; ++step)
      score.Drums.push_back({first + step * 0.5, DrumKind::ClosedHat, step % 2 == 1 ? 0.3f : 0.18f});
  }
  return score;
}

MusicScore Match() {
  MusicScore score = Frame("game_music", 120.0, true);
  const std::array<Chord, 4> progression{{{9, true}, {5, false}, {0, false}, {7, false}}};  // Am F C G
  AddMelody(score,
            {"A4:1 C5:1 E5:2 A5:2 G5:1 E5:1", "F5:2 E5:1 C5:1 A4:2 C5:2", "G5:2 E5:1 G5:1 C6:2 B5:1 G5:1",
             "D5:1 G5:1 B5:2 A5:2 G5:2", "A5:1 A5:1 E5:1 A5:1 C6:2 B5:1 A5:1", "A5:2 G5:1 F5:1 E5:2 C5:2",
             "E5:1 G5:1 C6:1 G5:1 E5:2 G5:2", "B5:3 A5:1 G5:2 D5:2", "E5:4 A5:4", "C6:4 A5:2 F5:2", "G5:4 E5:2 G5:2",
             "D6:4 B5:2 G5:2", "A5:1 C6:1 E6:2 D6:1 C6:1 B5:1 A5:1", "C6:2 A5:2 F5:2 A5:2", "G5:1 E5:1 C5:2 E5:1 G5:1 C6:2",
             "B5:2 G5:2 D5:2 E5:2"},
            0.75f);
  // Semitones above the bass root, one per eighth; over A minor the bar runs 45 45 57 45 45 45 57
  // 52.
  static constexpr std::array<int, 8> bassSteps{0, 0, 12, 0, 0, 0, 12, 7};
  for (int bar = 0; bar < score.Bars; ++bar) {
    const Chord chord = progression[bar % 4];
    const auto tones = Tones(chord);
    const double first = bar * 4.0;
    // Kicks fall on the beat and the three-note stabs half a beat later, leaving out the octave
    // tone.
    for (int beat = 0; beat < 4; ++beat) {
      for (int tone = 0; tone < 3; ++tone)
        score.Chords.push_back({first + beat + 0.5, 0.3, static_cast<double>(MidRoot(chord) + tones[tone]), 0.55f});
      score.Drums.push_back({first + beat, DrumKind::Kick, 0.95f});
    }
    for (int step = 0; step < 8; ++step)
      score.Bass.push_back({first + step * 0.5, 0.4, static_cast<double>(BassRoot(chord) + bassSteps[step]), step % 2 == 0 ? 0.9f : 0.7f});
    score.Drums.push_back({first + 1.0, DrumKind::Snare, 0.8f});
    score.Drums.push_back({first + 3.0, DrumKind::Snare, 0.8f});
    for (int step = 0; step < 16; ++step) {
      // Step 14 is beat 3.5 of the bar, which odd-numbered bars (counting from 0) leave free for
      // the open hat added below.
      if (step == 14 && bar % 2 == 1) continue;
      score.Drums.push_back({first + step * 0.25, DrumKind::ClosedHat, step % 4 == 2 ? 0.45f : (step % 2 == 0 ? 0.3f : 0.15f)});
    }
    if (bar % 2 == 1) score.Drums.push_back({first + 3.5, DrumKind::OpenHat, 0.35f});
  }
  // A snare run into the top of the loop.
  for (const double beat : {62.5, 62.75, 63.0, 63.25, 63.5, 63.75}) score.Drums.push_back({beat, DrumKind::Snare, 0.45f});
  return score;
}

}  // namespace Art::Scores
