// The rendered frame: one runtime frame drawn offscreen at 1280x720 by SDL's software renderer,
// seeded — the arena with the camera on the autopilot's snake, and the main menu over the living
// arena. Reports the median frame time (simulation included) and the heap allocations per frame
// once the caches have filled.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Core/GameFlowController.h"
#include "Core/MatchDirector.h"
#include "Scenes/GameScene.h"
#include "Scenes/HeadlessDemo.h"
#include "Scenes/MainScene.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "tests/support/AllocationCounter.h"

namespace {

constexpr int WarmUpFrames = 600;

std::unique_ptr<Engine::Runtime> OffscreenRuntime() {
  Engine::Time::Reset();
  Engine::Random::InitState(7);
  Engine::PlayerPrefs::UseInMemory();
  Core::GameFlowController::ResetStatics();
  Engine::SdlBackend::Options options;
  options.Offscreen = true;
  auto backend = Engine::SdlBackend::Create(options);
  return backend ? std::make_unique<Engine::Runtime>(std::move(backend)) : nullptr;
}

void Measure(benchmark::State& state, Engine::Runtime& runtime) {
  for (int i = 0; i < WarmUpFrames; ++i) runtime.Frame();
  std::vector<double> frameMs;
  frameMs.reserve(1 << 16);
  long allocations = 0;
  for (auto _ : state) {
    long made = 0;
    double seconds = 0.0;
    {
      Testing::AllocationCounter counter;
      const auto begin = std::chrono::steady_clock::now();
      runtime.Frame();
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
      made = counter.Count();
    }
    allocations += made;
    state.SetIterationTime(seconds);
    if (frameMs.size() < frameMs.capacity()) frameMs.push_back(seconds * 1000.0);
  }
  std::nth_element(frameMs.begin(), frameMs.begin() + static_cast<std::ptrdiff_t>(frameMs.size() / 2), frameMs.end());
  const double median = frameMs.empty() ? 0.0 : frameMs[frameMs.size() / 2];
  state.counters["median_ms"] = median;
  state.counters["fps"] = median > 0.0 ? 1000.0 / median : 0.0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// The arena as the screenshot shows it: the bots and the autopilot's snake under the camera.
void RenderArena(benchmark::State& state) {
  Engine::Log::SetQuiet(true);
  auto runtime = OffscreenRuntime();
  if (!runtime) return state.SkipWithError("no SDL backend");
  Scenes::MainScene arena = Scenes::MainScene::Build(runtime->GetScene());
  arena.Director->onlineBotCount = arena.Director->offlineBotCount = static_cast<int>(state.range(0));
  runtime->GetScene().CreateObject("HeadlessDemo")->AddComponent<Scenes::HeadlessDemo>(*arena.Director, true);
  Measure(state, *runtime);
}

// The main menu with its canvas over the living arena.
void RenderMenu(benchmark::State& state) {
  Engine::Log::SetQuiet(true);
  auto runtime = OffscreenRuntime();
  if (!runtime) return state.SkipWithError("no SDL backend");
  Scenes::GameScene game = Scenes::GameScene::Build(runtime->GetScene());
  game.Arena.Director->onlineBotCount = game.Arena.Director->offlineBotCount = static_cast<int>(state.range(0));
  Measure(state, *runtime);
}

BENCHMARK(RenderArena)->Arg(74)->Arg(120)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderMenu)->Arg(74)->Arg(120)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace
