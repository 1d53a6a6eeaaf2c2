/*
 * Checks audio playback by rendering sound into memory and measuring its loudness and pitch. The
 * fixture installs a loopback output as the global one and plays through a scene's audio source,
 * so source, voice and mixer are tested together. The last two tests do without the fixture: one
 * covers a source after the output is reset, the other the real default device.
 */
#include "engine/backend/openal/OpenAlOutput.h"

#include <gtest/gtest.h>

#include <span>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/WindowState.h"
#include "tests/support/AudioProbe.h"
#include "tests/support/Eventually.h"

namespace Engine {
namespace {

using Testing::LoopbackListener;
using Testing::Rms;
using Testing::ToneClip;
using Testing::ZeroCrossingHz;

class OpenAlOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = OpenAlOutput::OpenLoopback(LoopbackListener::SampleRate);
    ASSERT_NE(opened, nullptr);
    // The raw pointer is taken before the move, because `Audio` owns the output afterwards.
    output = opened.get();
    Audio::Install(std::move(opened));
    source = scene.CreateObject("Speaker")->AddComponent<AudioSource>();
  }
  void TearDown() override {
    // Destruction is flushed first, so the speaker is gone before the output is dropped.
    scene.Destroy(&source->GetGameObject());
    scene.FlushDestroyed();
    Audio::Reset();
  }

  // A loopback device mixes only when samples are asked for, so tests also call this just to let
  // playback time pass.
  std::vector<float> Listen(double seconds) { return LoopbackListener(*output).Listen(seconds); }

  Scene scene;
  OpenAlOutput* output = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(OpenAlOutputTest, PlaysTheClipAtItsVolumeAndPitch) {
  struct Case {
    float volume;
    float pitch;
    double expectedHz;
  };
  // Pitch scales frequency, so 440 Hz at 1.5 is heard as 660 Hz. Even at that speed the two-second
  // clip lasts about 1.33 seconds, well beyond the half second measured.
  for (const Case c : {Case{1.0f, 1.0f, 440.0}, Case{0.5f, 1.0f, 440.0}, Case{0.25f, 1.5f, 660.0}, Case{1.0f, 0.5f, 220.0}}) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pitch " << c.pitch);
    source->SetClip(ToneClip(440.0, 2.0, 0.5));
    source->SetVolume(c.volume);
    source->SetPitch(c.pitch);
    source->Play();
    const auto samples = Listen(0.5);
    // A sine of amplitude a has an RMS of a / sqrt(2).
    EXPECT_NEAR(Rms(samples), 0.5 * c.volume / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(ZeroCrossingHz(samples, LoopbackListener::SampleRate), c.expectedHz, 6.0);
    source->Stop();
  }
}

TEST_F(OpenAlOutputTest, OneShotEndsAndLoopGoesOn) {
  source->SetClip(ToneClip(300.0, 0.2, 0.5));
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  // Longer than the 0.2 second clip, so the one-shot has to end by itself without `Stop`.
  Listen(0.3);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_LT(Rms(Listen(0.1)), 1e-4);

  source->SetLoop(true);
  source->Play();
  // Five clip lengths pass, so a source that did not loop would have fallen silent by now.
  Listen(1.0);
  EXPECT_TRUE(source->IsPlaying());
  // The tone's full RMS is 0.5 / sqrt(2), about 0.354, so 0.3 leaves room for the loop seams.
  EXPECT_GT(Rms(Listen(0.2)), 0.3);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_LT(Rms(Listen(0.1)), 1e-4);
}

TEST_F(OpenAlOutputTest, GlobalPauseHoldsEveryVoiceAndResumesOnlyThoseThatPlayed) {
  AudioSource* second = scene.CreateObject("Second")->AddComponent<AudioSource>();
  AudioSource* idle = scene.CreateObject("Idle")->AddComponent<AudioSource>();
  source->SetClip(ToneClip(440.0, 1.0, 0.4));
  source->SetLoop(true);
  source->Play();
  // Has a clip but is never played, so the resume must not start it.
  idle->SetClip(ToneClip(880.0, 1.0, 0.4));
  Listen(0.1);

  Audio::SetPaused(true);
  EXPECT_TRUE(Audio::IsPaused());
  second->SetClip(ToneClip(200.0, 1.0, 0.4));
  second->Play();  // waits for the resume
  EXPECT_LT(Rms(Listen(0.2)), 1e-4);
  // `IsPlaying` stays true during the pause: it tells whether a source was started and has not
  // ended, not whether it is audible.
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_TRUE(second->IsPlaying());
  EXPECT_FALSE(idle->IsPlaying());

  Audio::SetPaused(false);
  // One tone alone would measure about 0.28 and all three about 0.49, both outside the tolerance
  // around 0.4, so this also proves which sources resumed.
  const auto samples = Listen(0.2);
  // Two tones of RMS 0.4/sqrt(2) at unrelated frequencies add in power.
  EXPECT_NEAR(Rms(samples), 0.4, 0.02);
  EXPECT_FALSE(idle->IsPlaying());
}

TEST_F(OpenAlOutputTest, AMinimisedOrBackgroundWindowSilencesTheMixUntilItIsBack) {
  // Window state is global, so it is reset here and again at the end to keep it from leaking into
  // other tests.
  WindowState::Reset();
  Audio::PauseWithWindow();
  source->SetClip(ToneClip(440.0, 1.0, 0.5));
  source->SetLoop(true);
  source->Play();
  struct Step {
    void (*change)();
    bool silent;
  };
  // The steps build on each other. Sound needs the window both focused and not minimised, so
  // regaining focus in the fifth step stays silent until the sixth restores the window.
  const Step steps[] = {{[] { WindowState::SetFocused(false); }, true},  {[] { WindowState::SetFocused(true); }, false},
                        {[] { WindowState::SetMinimised(true); }, true}, {[] { WindowState::SetFocused(false); }, true},
                        {[] { WindowState::SetFocused(true); }, true},   {[] { WindowState::SetMinimised(false); }, false}};
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(Rms(Listen(0.05)) < 1e-4, step.silent) << "minimised " << WindowState::IsMinimised() << " focused " << WindowState::HasFocus();
  }
  WindowState::Reset();
}

TEST_F(OpenAlOutputTest, ReplacingTheOutputKeepsOldVoicesSafe) {
  source->SetClip(ToneClip(440.0, 0.5, 0.5));
  source->Play();
  Audio::Reset();  // the source still holds its voice on the loopback device
  // These calls reach a voice whose output has been replaced; they only have to run without
  // crashing.
  source->SetVolume(0.3f);
  source->Stop();
  AudioSource* silent = scene.CreateObject("Silent")->AddComponent<AudioSource>();
  silent->SetClip(ToneClip(440.0, 0.05, 0.5));
  silent->Play();
  EXPECT_TRUE(silent->IsPlaying());
  // Nobody pulls samples here, so the clip must run out in real time; the test polls instead of
  // trusting a fixed delay.
  EXPECT_TRUE(Testing::Eventually([&] { return !silent->IsPlaying(); })) << "a 50 ms clip never ended";
}

TEST(AudioSourceTest, WithoutClipPlaysNothingAndClampsItsSettings) {
  Audio::Reset();
  Scene scene;
  AudioSource* source = scene.CreateObject("Speaker")->AddComponent<AudioSource>();
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  source->SetVolume(3.0f);
  source->SetPitch(-1.0f);
  // Volume is capped at exactly 1, while for pitch only a positive result is required.
  EXPECT_EQ(source->Volume(), 1.0f);
  EXPECT_GT(source->Pitch(), 0.0f);
  source->SetLoop(true);
  source->SetClip(ToneClip(440.0, 0.01, 0.5));
  source->Play();
  // Three times the 10 ms clip, long enough for a one-shot to have ended.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_TRUE(source->IsPlaying());  // a loop never runs out
}

TEST(OpenAlDeviceTest, DefaultDeviceOpensOrTheGameRunsSilent) {
  // Under ALSOFT_DRIVERS=null the null device opens; on a machine with no device at all this is null.
  auto device = OpenAlOutput::OpenDevice();
  // A machine without sound hardware is a valid setup, so the test is skipped rather than failed.
  if (!device) GTEST_SKIP() << "no audio device";
  auto voice = device->CreateVoice();
  voice->SetClip(ToneClip(440.0, 0.5, 0.5));
  voice->Play();
  EXPECT_TRUE(voice->IsPlaying());
  voice->Stop();
  EXPECT_FALSE(voice->IsPlaying());
}

}  // namespace
}  // namespace Engine
