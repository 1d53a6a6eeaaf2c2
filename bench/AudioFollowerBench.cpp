// The audio follower: GameAudio's per-frame work (state, boost and music with its fades) and the
// eat sounds of a player that bites every frame, on OpenAL Soft's loopback device with the real
// generated clips. The app state moves through menu, match, death screen and back every few seconds,
// so the cross-fades and the duck are part of the measurement. Mixing is the device's work on its
// own thread in the game; here it is done between measured frames and not timed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "Art/SoundLibrary.h"
#include "Audio/GameAudio.h"
#include "Core/GameFlowController.h"
#include "engine/audio/Audio.h"
#include "engine/backend/openal/OpenAlOutput.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/support/AllocationCounter.h"

namespace {

void AudioFollowerFrame(benchmark::State& state) {
  Engine::Log::SetQuiet(true);
  Engine::Time::Reset();
  Engine::PlayerPrefs::UseInMemory();
  Core::GameFlowController::ResetStatics();
  Audio::GameAudio::ResetCaches();
  auto loopback = Engine::OpenAlOutput::OpenLoopback(48000);
  if (!loopback) {
    state.SkipWithError("no loopback device");
    return;
  }
  Engine::OpenAlOutput* output = loopback.get();
  Engine::Audio::Install(std::move(loopback));
  {
    Engine::Scene scene;
    auto* audio = scene.CreateObject("GameAudio")->AddComponent<Audio::GameAudio>();
    const Art::SoundLibrary& sounds = Art::SoundLibrary::Get();
    audio->menuMusic = sounds.MenuMusic;
    audio->gameMusic = sounds.GameMusic;
    audio->eatClips = sounds.EatClips;
    audio->boostClip = sounds.BoostClip;
    audio->killClip = sounds.KillClip;
    audio->deathClip = sounds.DeathClip;
    audio->clickClip = sounds.ClickClip;
    audio->reviveClip = sounds.ReviveClip;
    scene.StartPending();

    constexpr Core::GameState cycle[] = {Core::GameState::Menu, Core::GameState::Playing, Core::GameState::Dead,
                                         Core::GameState::Playing, Core::GameState::Menu};
    std::vector<float> mix(800);
    long frame = 0;
    long allocations = 0;
    for (auto _ : state) {
      Engine::Time::Advance(1.0 / 60.0);
      if (frame % 120 == 0) Core::GameFlowController::SetState(cycle[(frame / 120) % 5]);
      double seconds = 0.0;
      {
        Testing::AllocationCounter counter;
        const auto begin = std::chrono::steady_clock::now();
        audio->Update();
        Audio::GameAudio::Play(Audio::Sfx::Eat);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        allocations += counter.Count();
      }
      state.SetIterationTime(seconds);
      output->Render(mix.data(), static_cast<int>(mix.size()));
      ++frame;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  }
  Engine::Audio::Reset();
}

BENCHMARK(AudioFollowerFrame)->UseManualTime()->Iterations(6000)->Unit(benchmark::kMicrosecond);

// Generating every clip afresh, as at start-up.
void SoundGeneration(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Art::SoundLibrary::Generate());
}

BENCHMARK(SoundGeneration)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
