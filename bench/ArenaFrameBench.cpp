// The arena frame: one runtime frame of the main scene (the director's whole loop with feeding,
// collisions and deaths, plus the pellet field's drawing) with a crowd of roaming snakes of mixed
// sizes over the full field of pellets. Reports the median frame time and the heap allocations
// per frame once the pools have grown. Snakes that die are replaced between measured frames, so
// the crowd stays the same size; those replacements are neither timed nor counted.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "Core/GameFlowController.h"
#include "Core/MatchDirector.h"
#include "Gameplay/SnakeActor.h"
#include "Scenes/MainScene.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {

using Gameplay::SnakeActor;

constexpr int WarmUpFrames = 1200;

class Arena {
 public:
  explicit Arena(int snakes) : wanted(snakes) {
    Engine::Time::Reset();
    Engine::Random::InitState(7);
    Engine::PlayerPrefs::UseInMemory();
    Core::GameFlowController::ResetStatics();
    runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::HeadlessBackend>());
    scene = Scenes::MainScene::Build(runtime->GetScene());
    TopUp();
  }

  void TopUp() {
    Core::MatchDirector& director = *scene.Director;
    while (director.BotCount() < wanted) {
      SnakeActor* snake = director.CloneSnake();
      snake->HeadPosition = director.FindOffscreenSpawnPoint();
      snake->Heading = snake->TargetHeading = static_cast<float>(Engine::Random::Range(0, 360));
      // Mostly small snakes with a long tail of big ones, as in a living arena.
      const float u = Engine::Random::Value();
      snake->Score = 10 + static_cast<int>(u * u * u * 6000.0f);
      snake->Initialize();
      director.AddSnake(snake);
    }
  }

  void Frame() { runtime->Frame(); }

 private:
  int wanted;
  std::unique_ptr<Engine::Runtime> runtime;
  Scenes::MainScene scene;
};

void ArenaFrame(benchmark::State& state) {
  Engine::Log::SetQuiet(true);
  Arena arena(static_cast<int>(state.range(0)));
  for (int i = 0; i < WarmUpFrames; ++i) {
    arena.Frame();
    arena.TopUp();
  }
  std::vector<double> frameMs;
  frameMs.reserve(1 << 16);
  std::size_t allocations = 0;
  for (auto _ : state) {
    AllocationCounter::Start();
    const auto begin = std::chrono::steady_clock::now();
    arena.Frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    allocations += AllocationCounter::Stop();
    state.SetIterationTime(seconds);
    if (frameMs.size() < frameMs.capacity()) frameMs.push_back(seconds * 1000.0);
    arena.TopUp();
  }
  std::nth_element(frameMs.begin(), frameMs.begin() + static_cast<std::ptrdiff_t>(frameMs.size() / 2), frameMs.end());
  state.counters["median_ms"] = frameMs.empty() ? 0.0 : frameMs[frameMs.size() / 2];
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

BENCHMARK(ArenaFrame)->Arg(74)->Arg(120)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
