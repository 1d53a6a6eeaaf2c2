#include "Audio/GameAudio.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>

#include "Core/GameFlowController.h"
#include "ProcessState.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/openal/OpenAlOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Runtime.h"
#include "tests/support/AudioProbe.h"

namespace Audio {
namespace {

using Core::GameFlowController;
using Core::GameState;
using Testing::ToneAmplitude;
using Testing::ToneClip;

constexpr int Rate = Testing::LoopbackListener::SampleRate;
// Tones that fit whole cycles into one 60 Hz frame, so each can be measured apart from the others.
constexpr double MenuHz = 300.0;
constexpr double GameHz = 480.0;
constexpr double DeathHz = 1200.0;
constexpr double ReviveHz = 1500.0;
constexpr double ClickHz = 1800.0;
constexpr double EatHz = 1000.0;
constexpr double ToneLevel = 0.8;

// GameAudio in a headless scene, heard through OpenAL Soft's loopback device: every frame of the
// runtime is followed by that frame's 1/60 s of mixed samples, so what a test hears is what a
// player would hear at that moment. The clips are pure tones of distinct pitches.
class GameAudioTest : public ::testing::Test {
 protected:
  GameAudioTest() {
    ResetProcessState();
    GameAudio::ResetCaches();
    auto loopback = Engine::OpenAlOutput::OpenLoopback(Rate);
    output = loopback.get();
    Engine::Audio::Install(std::move(loopback));
    runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::HeadlessBackend>());
    audio = runtime->GetScene().CreateObject("GameAudio")->AddComponent<GameAudio>();
    audio->menuMusic = ToneClip(MenuHz, 2.0, ToneLevel, Rate);
    audio->gameMusic = ToneClip(GameHz, 2.0, ToneLevel, Rate);
    audio->deathClip = ToneClip(DeathHz, 0.5, ToneLevel, Rate);
    audio->reviveClip = ToneClip(ReviveHz, 0.5, ToneLevel, Rate);
    audio->clickClip = ToneClip(ClickHz, 0.5, ToneLevel, Rate);
    audio->eatClips = {ToneClip(EatHz, 0.06, ToneLevel, Rate)};
  }
  ~GameAudioTest() override {
    runtime.reset();
    Engine::Audio::Reset();
    GameAudio::ResetCaches();
    ResetProcessState();
  }

  // Runs frames for `seconds` and returns what was heard meanwhile.
  std::vector<float> Run(double seconds) {
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    std::vector<float> heard(static_cast<std::size_t>(frames) * FrameSamples);
    for (int frame = 0; frame < frames; ++frame) {
      runtime->Frame();
      output->Render(heard.data() + static_cast<std::size_t>(frame) * FrameSamples, FrameSamples);
    }
    return heard;
  }

  // The amplitude of a tone over the samples from `from` to `to` seconds.
  static double Level(const std::vector<float>& heard, double hz, double from, double to) {
    const auto begin = static_cast<std::size_t>(from * Rate);
    const auto end = std::min(heard.size(), static_cast<std::size_t>(to * Rate));
    return ToneAmplitude(std::span<const float>(heard).subspan(begin, end - begin), hz, Rate);
  }

  static constexpr int FrameSamples = Rate / 60;
  static constexpr double FullMusic = ToneLevel * 0.45;
  Engine::OpenAlOutput* output = nullptr;
  std::unique_ptr<Engine::Runtime> runtime;
  GameAudio* audio = nullptr;
};

TEST_F(GameAudioTest, MenuMusicFadesInOverTheCrossfadeTime) {
  const auto heard = Run(1.0);
  EXPECT_LT(Level(heard, MenuHz, 0.0, 0.1), FullMusic * 0.2);
  EXPECT_NEAR(Level(heard, MenuHz, 0.4, 0.4 + 1.0 / 60), FullMusic * 0.5, 0.03);
  EXPECT_NEAR(Level(heard, MenuHz, 0.85, 1.0), FullMusic, 0.01);
  EXPECT_LT(Level(heard, GameHz, 0.0, 1.0), 0.002);
  EXPECT_GT(Testing::Rms(std::span<const float>(heard).subspan(Rate * 85 / 100)), FullMusic / std::sqrt(2.0) * 0.95);
}

TEST_F(GameAudioTest, MatchStartCrossFadesToTheGameMusic) {
  Run(1.0);
  GameFlowController::SetState(GameState::Playing);
  const auto heard = Run(1.0);
  // Linear fades of 0.8 s: half way at 0.4 s, over at 0.8 s.
  EXPECT_NEAR(Level(heard, MenuHz, 0.4, 0.4 + 1.0 / 60), FullMusic * 0.5, 0.03);
  EXPECT_NEAR(Level(heard, GameHz, 0.4, 0.4 + 1.0 / 60), FullMusic * 0.5, 0.03);
  EXPECT_GT(Level(heard, MenuHz, 0.1, 0.2), Level(heard, MenuHz, 0.6, 0.7));
  EXPECT_LT(Level(heard, MenuHz, 0.85, 1.0), 0.002);
  EXPECT_NEAR(Level(heard, GameHz, 0.85, 1.0), FullMusic, 0.01);
  EXPECT_FALSE(audio->MusicPlayer(1 - audio->ActiveMusic()).IsPlaying());

  // And back to the menu music when the match is over.
  GameFlowController::SetState(GameState::Menu);
  const auto back = Run(1.0);
  EXPECT_NEAR(Level(back, MenuHz, 0.85, 1.0), FullMusic, 0.01);
  EXPECT_LT(Level(back, GameHz, 0.85, 1.0), 0.002);
}

TEST_F(GameAudioTest, DeathDucksTheMusicAndPlaysTheDeathSoundAndRevivingRestoresIt) {
  GameFlowController::SetState(GameState::Playing);
  Run(1.0);
  GameFlowController::SetState(GameState::Dead);
  const auto dead = Run(1.0);
  EXPECT_NEAR(Level(dead, DeathHz, 0.0, 0.4), ToneLevel * audio->effectsVolume, 0.03);
  EXPECT_NEAR(Level(dead, GameHz, 0.8, 1.0), FullMusic * 0.35, 0.01);
  EXPECT_LT(Level(dead, MenuHz, 0.0, 1.0), 0.002);  // the match music stays on the death screen

  GameFlowController::SetState(GameState::Playing);
  const auto revived = Run(1.0);
  EXPECT_NEAR(Level(revived, ReviveHz, 0.0, 0.4), ToneLevel * audio->effectsVolume, 0.03);
  EXPECT_NEAR(Level(revived, GameHz, 0.85, 1.0), FullMusic, 0.01);
}

TEST_F(GameAudioTest, MusicOffFadesToSilenceButLeavesTheEffects) {
  Run(1.0);
  GameAudio::SetMusicOn(false);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("music_enabled", -1), 0);
  auto heard = Run(1.0);
  EXPECT_LT(Testing::Rms(std::span<const float>(heard).subspan(Rate * 82 / 100)), 1e-4);
  GameAudio::Play(Sfx::Click);
  heard = Run(0.2);
  EXPECT_NEAR(Level(heard, ClickHz, 0.0, 0.2), ToneLevel * audio->effectsVolume * 0.7, 0.03);

  GameAudio::SetMusicOn(true);
  heard = Run(1.0);
  EXPECT_NEAR(Level(heard, MenuHz, 0.85, 1.0), FullMusic, 0.01);
}

TEST_F(GameAudioTest, SoundOffSilencesEveryEffectButNotTheMusic) {
  GameAudio::SetSoundOn(false);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("sound_enabled", -1), 0);
  Run(1.0);
  GameAudio::Play(Sfx::Click);
  GameAudio::Play(Sfx::Eat);
  GameFlowController::SetState(GameState::Dead);
  const auto heard = Run(0.3);
  for (const double hz : {ClickHz, EatHz, DeathHz}) EXPECT_LT(Level(heard, hz, 0.0, 0.3), 0.002) << hz;
  EXPECT_GT(Level(heard, MenuHz, 0.0, 0.3) + Level(heard, GameHz, 0.0, 0.3), FullMusic * 0.3);
}

TEST_F(GameAudioTest, QuickBitesClimbInPitchAndNeverComeCloserThanTheMinimumInterval) {
  GameAudio::SetMusicOn(false);
  std::vector<float> heard;
  for (int frame = 0; frame < 60; ++frame) {
    GameAudio::Play(Sfx::Eat);  // a bite every frame
    const auto samples = Run(1.0 / 60);
    heard.insert(heard.end(), samples.begin(), samples.end());
  }
  // Each eat sound (a 60 ms tone) starts in a frame that follows a silent one; its pitch is measured
  // over its first two frames.
  const std::span<const float> all(heard);
  auto frameRms = [&](int frame) { return Testing::Rms(all.subspan(static_cast<std::size_t>(frame) * FrameSamples, FrameSamples)); };
  std::vector<double> pitches;
  for (int frame = 0; frame + 2 <= 60; ++frame) {
    if (frameRms(frame) < 0.01 || (frame > 0 && frameRms(frame - 1) > 0.001)) continue;
    pitches.push_back(Testing::ZeroCrossingHz(all.subspan(static_cast<std::size_t>(frame) * FrameSamples, 2 * FrameSamples), Rate) / EatHz);
  }
  // At 60 frames a second a bite sounds every fifth frame: four frames are less than 0.07 s.
  EXPECT_EQ(pitches.size(), 12u);
  ASSERT_GE(pitches.size(), 8u);
  EXPECT_NEAR(pitches.front(), 1.0, 0.035);
  for (std::size_t i = 1; i < 6; ++i) EXPECT_NEAR(pitches[i], 1.0 + 0.04 * static_cast<double>(i), 0.035) << "bite " << i;
  for (std::size_t i = 6; i < pitches.size(); ++i) EXPECT_NEAR(pitches[i], 1.24, 0.035) << "bite " << i;

  // After a pause of more than 0.35 s the climb starts again.
  Run(0.5);
  GameAudio::Play(Sfx::Eat);
  EXPECT_EQ(audio->EatPitchStep(), 0);
}

TEST_F(GameAudioTest, ASeventhEffectInQuickSuccessionCutsOffTheOldest) {
  GameAudio::SetMusicOn(false);
  const std::vector<double> tones{600.0, 720.0, 840.0, 960.0, 1080.0, 1200.0, 1320.0};
  for (const double hz : tones) {
    audio->killClip = ToneClip(hz, 1.0, 0.3, Rate);
    GameAudio::Play(Sfx::Kill);
  }
  const auto heard = Run(0.2);
  EXPECT_LT(Level(heard, tones.front(), 0.0, 0.2), 0.002);
  for (std::size_t i = 1; i < tones.size(); ++i) EXPECT_NEAR(Level(heard, tones[i], 0.0, 0.2), 0.3 * 0.8, 0.02) << tones[i];
}

TEST(GameAudioSettingsTest, StoredSwitchesOfTheWrongKindOrRangeCountAsOn) {
  struct Case {
    const char* name;
    void (*store)(const char* key);
    bool on;
  };
  const Case cases[] = {
      {"absent", [](const char*) {}, true},
      {"zero", [](const char* key) { Engine::PlayerPrefs::SetInt(key, 0); }, false},
      {"one", [](const char* key) { Engine::PlayerPrefs::SetInt(key, 1); }, true},
      {"out of range", [](const char* key) { Engine::PlayerPrefs::SetInt(key, 7); }, true},
      {"negative", [](const char* key) { Engine::PlayerPrefs::SetInt(key, -1); }, true},
      {"text", [](const char* key) { Engine::PlayerPrefs::SetString(key, "off"); }, true},
      {"float", [](const char* key) { Engine::PlayerPrefs::SetFloat(key, 0.0f); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::PlayerPrefs::UseInMemory();
    GameAudio::ResetCaches();
    c.store(GameAudio::MusicEnabledKey);
    c.store(GameAudio::SoundEnabledKey);
    EXPECT_EQ(GameAudio::MusicOn(), c.on);
    EXPECT_EQ(GameAudio::SoundOn(), c.on);
  }
  // Read once: a later change in the store is not seen, a change through GameAudio is written.
  Engine::PlayerPrefs::SetInt(GameAudio::MusicEnabledKey, 0);
  EXPECT_TRUE(GameAudio::MusicOn());
  GameAudio::SetSoundOn(false);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt(GameAudio::SoundEnabledKey, -1), 0);
  GameAudio::ResetCaches();
  Engine::PlayerPrefs::UseInMemory();
}

TEST(GameAudioStaticTest, PlayWithoutAnInstanceDoesNothing) {
  ASSERT_EQ(GameAudio::Instance(), nullptr);
  GameAudio::Play(Sfx::Kill);
  GameAudio::Play(Sfx::Eat);
}

}  // namespace
}  // namespace Audio
