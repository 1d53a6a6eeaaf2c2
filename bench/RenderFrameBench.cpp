// The rendered frame: one runtime frame drawn offscreen at 1280x720 by SDL's software renderer,
// seeded — the arena with the camera on the autopilot's snake, the main menu over the living
// arena, and the skins and themes pages. Reports the median frame time (simulation included) and
// the heap allocations per frame once the caches have filled; and the time the skins page takes to
// open, the first time and again.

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

// The runtime and its backend, whose frame statistics the measurement reads.
struct Offscreen {
  std::unique_ptr<Engine::Runtime> Runtime;
  Engine::SdlBackend* Backend = nullptr;
};

Offscreen OffscreenRuntime() {
  Engine::Time::Reset();
  Engine::Random::InitState(7);
  Engine::PlayerPrefs::UseInMemory();
  Core::GameFlowController::ResetSession();
  Engine::SdlBackend::Options options;
  options.Offscreen = true;
  auto backend = Engine::SdlBackend::Create(options);
  if (!backend) return {};
  Engine::SdlBackend* sdl = backend.get();
  return {std::make_unique<Engine::Runtime>(std::move(backend)), sdl};
}

void Measure(benchmark::State& state, const Offscreen& offscreen) {
  Engine::Runtime& runtime = *offscreen.Runtime;
  for (int i = 0; i < WarmUpFrames; ++i) runtime.Frame();
  std::vector<double> frameMs;
  frameMs.reserve(1 << 16);
  long allocations = 0;
  int allocatingFrames = 0;
  long prepared = 0;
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
    allocatingFrames += made > 0 ? 1 : 0;
    prepared += offscreen.Backend->LastFrameStats().CopiesPrepared;
    state.SetIterationTime(seconds);
    if (frameMs.size() < frameMs.capacity()) frameMs.push_back(seconds * 1000.0);
  }
  std::nth_element(frameMs.begin(), frameMs.begin() + static_cast<std::ptrdiff_t>(frameMs.size() / 2), frameMs.end());
  const double median = frameMs.empty() ? 0.0 : frameMs[frameMs.size() / 2];
  state.counters["median_ms"] = median;
  state.counters["fps"] = median > 0.0 ? 1000.0 / median : 0.0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["allocating_frames"] = allocatingFrames;
  // Copies entering the cache: a new size, turn or tint on screen (a snake grown, a skin come into view).
  state.counters["copies_per_frame"] = static_cast<double>(prepared) / static_cast<double>(state.iterations());
}

// The arena as the screenshot shows it: the bots and the autopilot's snake under the camera.
void RenderArena(benchmark::State& state) {
  Engine::Log::SetQuiet(true);
  const Offscreen offscreen = OffscreenRuntime();
  if (!offscreen.Runtime) return state.SkipWithError("no SDL backend");
  Scenes::MainScene arena = Scenes::MainScene::Build(offscreen.Runtime->GetScene());
  arena.Director->Tunables.OnlineBotCount = arena.Director->Tunables.OfflineBotCount = static_cast<int>(state.range(0));
  offscreen.Runtime->GetScene().CreateObject("HeadlessDemo")->AddComponent<Scenes::HeadlessDemo>(*arena.Director, true);
  Measure(state, offscreen);
}

// The main menu with its canvas over the living arena.
void RenderMenu(benchmark::State& state) {
  Engine::Log::SetQuiet(true);
  const Offscreen offscreen = OffscreenRuntime();
  if (!offscreen.Runtime) return state.SkipWithError("no SDL backend");
  Scenes::GameScene game = Scenes::GameScene::Build(offscreen.Runtime->GetScene());
  game.Arena.Director->Tunables.OnlineBotCount = game.Arena.Director->Tunables.OfflineBotCount = static_cast<int>(state.range(0));
  Measure(state, offscreen);
}

// A menu page over the living arena: the skins page with a full page of showcase snakes swimming,
// or the themes page with its window onto the preview snake.
void RenderPage(benchmark::State& state, const char* open) {
  Engine::Log::SetQuiet(true);
  const Offscreen offscreen = OffscreenRuntime();
  if (!offscreen.Runtime) return state.SkipWithError("no SDL backend");
  Scenes::GameScene game = Scenes::GameScene::Build(offscreen.Runtime->GetScene());
  game.Arena.Director->Tunables.OnlineBotCount = game.Arena.Director->Tunables.OfflineBotCount = static_cast<int>(state.range(0));
  offscreen.Runtime->Frame();
  game.Flow->HandleCommand(open);
  Measure(state, offscreen);
}

// Opening the skins page from the menu: the command and the page's first drawn frame. The first
// opening builds the page's elements, its pool of showcase snakes and their cards; a later one
// (range 1: opened and closed once before) reuses them.
void OpenSkinsPage(benchmark::State& state) {
  Engine::Log::SetQuiet(true);
  const bool again = state.range(0) == 1;
  double commandMs = 0.0;
  double frameMs = 0.0;
  long allocations = 0;
  for (auto _ : state) {
    const Offscreen offscreen = OffscreenRuntime();
    if (!offscreen.Runtime) return state.SkipWithError("no SDL backend");
    Engine::Runtime& runtime = *offscreen.Runtime;
    Scenes::GameScene game = Scenes::GameScene::Build(runtime.GetScene());
    for (int i = 0; i < 60; ++i) runtime.Frame();
    if (again) {
      game.Flow->HandleCommand("OpenSkins");
      for (int i = 0; i < 30; ++i) runtime.Frame();
      game.Flow->HandleCommand("CloseSkins");
      for (int i = 0; i < 30; ++i) runtime.Frame();
    }
    const Testing::AllocationCounter counter;
    const auto begin = std::chrono::steady_clock::now();
    game.Flow->HandleCommand("OpenSkins");
    const auto opened = std::chrono::steady_clock::now();
    runtime.Frame();
    const auto drawn = std::chrono::steady_clock::now();
    allocations += counter.Count();
    commandMs += std::chrono::duration<double, std::milli>(opened - begin).count();
    frameMs += std::chrono::duration<double, std::milli>(drawn - opened).count();
    state.SetIterationTime(std::chrono::duration<double>(drawn - begin).count());
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["command_ms"] = commandMs / runs;
  state.counters["first_frame_ms"] = frameMs / runs;
  state.counters["allocations"] = static_cast<double>(allocations) / runs;
}

BENCHMARK(RenderArena)->Arg(74)->Arg(120)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderMenu)->Arg(74)->Arg(120)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderPage, Skins, "OpenSkins")->Arg(74)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderPage, Themes, "OpenThemes")->Arg(74)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenSkinsPage)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
