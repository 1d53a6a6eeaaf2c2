/*
 * Measures the generated music and sound effects, and checks their export to files and the parsing
 * of the scores behind the music. The sound tests read raw 16-bit samples from the shared
 * SoundLibrary and hold them to limits on level, length and smoothness. The score tests compare
 * beats and pitches worked out by hand with what the parser and the two finished pieces give.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Art/MusicScore.h"
#include "Art/SoundLibrary.h"
#include "Audio/AudioExport.h"
#include "engine/audio/AudioClip.h"

namespace Art {
namespace {

// Scales the loudest sample so that 32767 is 1. Widening to int first matters for -32768, whose
// absolute value does not fit in 16 bits.
double Peak(const Engine::AudioClip& clip) {
  int peak = 0;
  for (const std::int16_t s : clip.Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak / 32767.0;
}

// The clip must not be empty, since the sum is divided by the sample count. Squares are summed as
// doubles, so long clips cannot overflow.
double Rms(const Engine::AudioClip& clip) {
  double sum = 0.0;
  for (const std::int16_t s : clip.Samples()) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(clip.Samples().size())) / 32767.0;
}

// The largest step between neighbouring samples that 99 % of the piece stays under.
int TypicalLargeStep(const Engine::AudioClip& clip) {
  std::vector<int> steps;
  const auto& s = clip.Samples();
  for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
  // Only the element at the 99 % mark has to be in its sorted place, so a partial sort is enough
  // for long music. Of 1000 steps, the one at index 990 is returned. The clip needs at least two
  // samples.
  std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100), steps.end());
  return steps[steps.size() * 99 / 100];
}

TEST(SoundLibraryTest, MusicLoopsAreLongLoudButUnclippedAndJoinWithoutAStep) {
  const SoundLibrary& sounds = SoundLibrary::Get();
  for (const auto* music : {sounds.MenuMusic.get(), sounds.GameMusic.get()}) {
    SCOPED_TRACE(music->Name());
    EXPECT_GE(music->LengthSeconds(), 30.0);
    EXPECT_LE(Peak(*music), 0.9);
    EXPECT_GT(Rms(*music), 0.1);
    // Played as a loop, the last sample runs into the first: that step is like any other.
    const auto& s = music->Samples();
    // A jump at the join would be heard as a click on each repeat. Taking the limit from the piece
    // itself fits it to how sharp its own sounds are.
    EXPECT_LE(std::abs(s.back() - s.front()), TypicalLargeStep(*music));
    // Every second has something in it: no gaps in the loop.
    const std::size_t second = static_cast<std::size_t>(music->SampleRate());
    // Only whole seconds are checked; a shorter remainder at the end is left out.
    for (std::size_t start = 0; start + second <= s.size(); start += second) {
      const auto loudest = std::max_element(s.begin() + static_cast<std::ptrdiff_t>(start),
                                            s.begin() + static_cast<std::ptrdiff_t>(start + second),
                                            [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
      EXPECT_GT(std::abs(*loudest), 3000) << "second " << start / second;
    }
  }
  EXPECT_GE(sounds.EatClips.size(), 3u);
}

TEST(SoundLibraryTest, EffectsStartAndEndInSilenceAndPeakBelowFullScale) {
  const SoundLibrary& sounds = SoundLibrary::Get();
  std::vector<const Engine::AudioClip*> effects{sounds.BoostClip.get(), sounds.KillClip.get(), sounds.DeathClip.get(),
                                                sounds.ClickClip.get(), sounds.ReviveClip.get()};
  for (const auto& eat : sounds.EatClips) effects.push_back(eat.get());
  for (const Engine::AudioClip* clip : effects) {
    SCOPED_TRACE(clip->Name());
    EXPECT_LE(Peak(*clip), 0.9);
    EXPECT_GT(Peak(*clip), 0.5);
    // 400 is about 1.2 % of full scale, low enough for an effect to start and stop without a
    // click.
    EXPECT_LT(std::abs(clip->Samples().front()), 400);
    EXPECT_LT(std::abs(clip->Samples().back()), 400);
    EXPECT_LT(clip->LengthSeconds(), 1.5);
  }
}

TEST(SoundLibraryTest, GenerationIsDeterministic) {
  // Generate builds a second library next to the shared one, so the samples compared come from two
  // separate runs.
  const auto again = SoundLibrary::Generate();
  const SoundLibrary& first = SoundLibrary::Get();
  const auto a = first.All();
  const auto b = again->All();
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i]->Samples(), b[i]->Samples()) << a[i]->Name();
}

TEST(SoundLibraryTest, ExportWritesEveryClipAsAWavFile) {
  const auto folder = std::filesystem::temp_directory_path() / "glimbio_export_test";
  // Files left by an earlier run would let the existence checks pass without a working export.
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(Audio::ExportClips(folder));
  for (const auto& clip : SoundLibrary::Get().All()) {
    const auto path = folder / (clip->Name() + ".wav");
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    // A plain WAV header takes 44 bytes, and each 16-bit sample adds two.
    EXPECT_EQ(std::filesystem::file_size(path), 44 + clip->Samples().size() * 2);
    std::ifstream in(path, std::ios::binary);
    char header[4];
    in.read(header, 4);
    EXPECT_EQ(std::string(header, 4), "RIFF");
  }
  std::filesystem::remove_all(folder);
  // Folders cannot be created under /proc on Linux, so the export has to report failure by its
  // return value.
  EXPECT_FALSE(Audio::ExportClips("/proc/glimbio_cannot_be_here"));
}

TEST(MusicScoreTest, ParsesNotesAndRestsAndSkipsMalformedTokens) {
  // The line starts at beat 1 and its lengths count half beats. C4:2 fills beats 1 to 2, the rest
  // runs to 2.5, A4:1 to 3 and C#5:4 to 5, where Bb3 starts. An unknown note name, a missing
  // length, a zero length and a length that is not a number are each dropped.
  const auto notes = Scores::ParseLine("C4:2 r:1 A4:1  C#5:4 Bb3:2 X4:1 E5 G5:0 D5:x", 1.0, 0.5f);
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_DOUBLE_EQ(notes[0].Midi, 60.0);
  EXPECT_DOUBLE_EQ(notes[0].Beat, 1.0);
  EXPECT_DOUBLE_EQ(notes[0].Length, 1.0);
  EXPECT_DOUBLE_EQ(notes[1].Midi, 69.0);
  EXPECT_DOUBLE_EQ(notes[1].Beat, 2.5);  // after the rest
  EXPECT_DOUBLE_EQ(notes[2].Midi, 73.0);
  EXPECT_DOUBLE_EQ(notes[3].Midi, 58.0);
  EXPECT_DOUBLE_EQ(notes[3].Beat, 5.0);
  EXPECT_FLOAT_EQ(notes[3].Velocity, 0.5f);
}

TEST(MusicScoreTest, BothPiecesFillTheirBarsExactly) {
  for (const MusicScore& score : {Scores::Menu(), Scores::Match()}) {
    SCOPED_TRACE(score.Name);
    double end = 0.0;
    for (const ScoreNote& note : score.Melody) end = std::max(end, note.Beat + note.Length);
    // The melody has to end exactly on the last beat: short of it the loop would have a gap, past
    // it a note would run over the join.
    EXPECT_DOUBLE_EQ(end, score.Beats());
    EXPECT_FALSE(score.Bass.empty());
    EXPECT_FALSE(score.Drums.empty());
    EXPECT_FALSE(score.Chords.empty());
  }
}

}  // namespace
}  // namespace Art
