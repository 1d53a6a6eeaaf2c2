// The arena frame: one runtime frame of the main scene (the director's whole loop with the bots'
// brains and behaviours, feeding, collisions and deaths, the living arena, and the pellet field's
// drawing) over the full field of pellets — the menu arena alone, and an online match with the
// HUD, and that match again with the adverts running (the bottom banner showing, the ads manager
// draining its queue and the ad network's stage drawn every frame), and once more with the
// connectivity watcher running (the device's network read every half second and a HEAD probe of a
// local check every 5 s, on the watcher's threads). Reports the median frame time and the heap allocations per frame once the pools have grown.
// Bots that die are replaced between measured frames, so the crowd stays the same size; those
// spawns are neither timed nor counted. The menu arena also runs crowds of 240 and 480 bots, past
// the game's limit of 120, to show how the frame scales.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "Ads/AdsManager.h"
#include "Ads/DesktopAds.h"
#include "Core/GameFlowController.h"
#include "Core/MatchDirector.h"
#include "Scenes/GameScene.h"
#include "Scenes/MainScene.h"
#include "engine/backend/sdl/FontMetrics.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "UI/NoInternetPanel.h"
#include "platform/device/DeviceBridge.h"
#include "platform/http/ConnectivityWatcher.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CheckServer.h"

namespace {

constexpr int WarmUpFrames = 3600;

void ResetProcess() {
  Engine::Time::Reset();
  Engine::Random::InitState(7);
  Engine::PlayerPrefs::UseInMemory();
  Core::GameFlowController::ResetSession();
}

// The menu arena: the bot population alone.
class MenuArena {
 public:
  explicit MenuArena(int bots) : wanted(bots) {
    ResetProcess();
    runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::HeadlessBackend>());
    scene = Scenes::MainScene::Build(runtime->GetScene());
    scene.Director->Tunables.OnlineBotCount = scene.Director->Tunables.OfflineBotCount = bots;
  }

  // Bots that died are replaced at once with fresh ones, as the living arena would a little later.
  // A crowd beyond the game's limit (the scaling runs) starts at the limit and is filled up with
  // joining bots, which the limit does not hold back.
  void TopUp() {
    Core::MatchDirector& director = *scene.Director;
    if (wanted <= Core::MatchDirector::MaxBots) {
      director.SetBotCount(wanted);
      return;
    }
    while (director.BotCount() < wanted && director.SpawnJoiningBot()) {
    }
  }
  void Frame() { runtime->Frame(); }

 private:
  int wanted;
  std::unique_ptr<Engine::Runtime> runtime;
  Scenes::MainScene scene;
};

// An online match in the full game scene: the player's snake with the HUD, leaderboard, kill feed,
// minimap and labels updating every frame. A player that died starts a new match between frames.
class MatchWithHud {
 public:
  explicit MatchWithHud(int bots, bool withAds = false) : wanted(bots) {
    ResetProcess();
    Engine::InstallFontMetrics();
    runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::HeadlessBackend>());
    if (withAds) StartAds();
    game = Scenes::GameScene::Build(runtime->GetScene());
    game.Arena.Director->Tunables.OnlineBotCount = game.Arena.Director->Tunables.OfflineBotCount = bots;
    if (withAds) game.Flow->maxRevivesPerMatch = 0;
    runtime->Frame();
    TopUp();
  }

  void TopUp() {
    if (!game.Arena.Director->Arena.Player) {
      Core::GameFlowController::SetState(Core::GameState::Menu);
      game.Flow->HandleCommand("StartOnlineMatch");
    }
    game.Arena.Director->SetBotCount(wanted);
  }
  void Frame() { runtime->Frame(); }

 protected:
  void Watch(std::shared_ptr<Platform::ConnectivityWatcher> watcher) { game.NoInternet->watcher = std::move(watcher); }
  // Adverts that answer at once and need no consent; the offers and the interstitial are kept
  // from interrupting the match, so that every measured frame is a match frame with a banner.
  void StartAds() {
    dataFolder = std::filesystem::temp_directory_path() / ("glimb-bench-ads-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataFolder);
    std::string error;
    ads = Ads::DesktopAds::Start(runtime->GetScene(), {dataFolder, "latency=0,start=0", "required=0,latency=0", false}, {}, error);
    Engine::PlayerPrefs::SetInt("big_snake_next_at", 1 << 30);
    Engine::PlayerPrefs::SetInt("interstitial_next_at", 1 << 30);
  }

 public:
  ~MatchWithHud() {
    runtime.reset();
    ads.reset();
    if (!dataFolder.empty()) std::filesystem::remove_all(dataFolder);
  }

 private:
  int wanted;
  std::unique_ptr<Ads::DesktopAds> ads;
  std::filesystem::path dataFolder;
  std::unique_ptr<Engine::Runtime> runtime;
  Scenes::GameScene game;
};

class MatchWithHudAndAds : public MatchWithHud {
 public:
  explicit MatchWithHudAndAds(int bots) : MatchWithHud(bots, true) {}
};

// The match with the no-internet panel watching a local check that answers 204: the panel stays
// closed, the probes come and go.
class MatchWithHudAndWatcher : public MatchWithHud {
 public:
  explicit MatchWithHudAndWatcher(int bots) : MatchWithHud(bots) {
    Watch(std::make_shared<Platform::ConnectivityWatcher>(std::make_shared<Platform::DesktopDeviceBridge>(), server.Address("/check")));
  }

 private:
  Testing::CheckServer server;
};

template <typename Arena>
void MeasureFrames(benchmark::State& state) {
  Engine::Log::SetQuiet(true);
  Arena arena(static_cast<int>(state.range(0)));
  for (int i = 0; i < WarmUpFrames; ++i) {
    arena.Frame();
    arena.TopUp();
  }
  std::vector<double> frameMs;
  frameMs.reserve(1 << 16);
  long allocations = 0;
  int allocatingFrames = 0;
  for (auto _ : state) {
    double seconds = 0.0;
    long made = 0;
    {
      Testing::AllocationCounter counter;
      const auto begin = std::chrono::steady_clock::now();
      arena.Frame();
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
      made = counter.Count();
    }
    allocations += made;
    allocatingFrames += made > 0 ? 1 : 0;
    state.SetIterationTime(seconds);
    if (frameMs.size() < frameMs.capacity()) frameMs.push_back(seconds * 1000.0);
    arena.TopUp();
  }
  std::nth_element(frameMs.begin(), frameMs.begin() + static_cast<std::ptrdiff_t>(frameMs.size() / 2), frameMs.end());
  state.counters["median_ms"] = frameMs.empty() ? 0.0 : frameMs[frameMs.size() / 2];
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  // Frames that allocated at all: pools still reaching a new high (more pellets on screen than
  // ever before) or a feed line written, not per-frame work.
  state.counters["allocating_frames"] = allocatingFrames;
}

void ArenaFrame(benchmark::State& state) { MeasureFrames<MenuArena>(state); }
void ArenaFrameWithHud(benchmark::State& state) { MeasureFrames<MatchWithHud>(state); }
void ArenaFrameWithHudAndAds(benchmark::State& state) { MeasureFrames<MatchWithHudAndAds>(state); }
void ArenaFrameWithHudAndWatcher(benchmark::State& state) { MeasureFrames<MatchWithHudAndWatcher>(state); }

BENCHMARK(ArenaFrame)->Arg(74)->Arg(120)->Arg(240)->Arg(480)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(ArenaFrameWithHud)->Arg(74)->Arg(120)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(ArenaFrameWithHudAndAds)->Arg(74)->Arg(120)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(ArenaFrameWithHudAndWatcher)->Arg(74)->Arg(120)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
