// The game services' share of a frame and of the moments they act: the per-frame ladder check
// while playing (must not allocate), replanning the daily reminders (start, background, quit) and
// opening the game service's achievements screen.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "Services/DailyReminders.h"
#include "Services/GPGSIds.h"
#include "Services/PlayGamesService.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/FontMetrics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "platform/gameservices/DesktopGameServices.h"
#include "platform/gameservices/GameServicesScreens.h"
#include "platform/notifications/DesktopNotifications.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace std::chrono_literals;

// A scratch data folder for the stand-ins' files, removed afterwards.
struct Scratch {
  Scratch() : path(std::filesystem::temp_directory_path() / "glimbio-bench-services") { std::filesystem::create_directories(path); }
  ~Scratch() {
    // The error_code overload reports file errors here instead of throwing, since an exception
    // leaving a destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

// Takes the ids from PlayGamesService's own arrays and from GPGSIds, so the desktop service is
// given the same ones; the steps of a ladder share one title and description.
Platform::GameServicesCatalog Catalog() {
  Platform::GameServicesCatalog catalog;
  for (const char* id : Services::PlayGamesService::ScoreAchievements) catalog.Achievements.push_back({id, "Score", "Reach a score"});
  for (const char* id : Services::PlayGamesService::KillAchievements) catalog.Achievements.push_back({id, "Kills", "Make kills"});
  catalog.Leaderboards = {{GPGSIds::leaderboard_top_scorers, "Top Scorers"}, {GPGSIds::leaderboard_top_killers, "Top Killers"}};
  return catalog;
}

void LadderCheckPerFrame(benchmark::State& state) {
  Engine::Log::SetQuiet(true);
  Engine::PlayerPrefs::UseInMemory();
  // Declared before the service, so it is destroyed after it and the folder goes only once this
  // function's hold on the service is gone.
  Scratch scratch;
  Platform::DesktopGameServicesConfig config;
  config.Latency = 0ms;
  auto service = std::make_shared<Platform::DesktopGameServices>(scratch.path / "game_services.json", Catalog(), config);
  Services::PlayGamesService::SetSdk(service);
  Services::PlayGamesService::Start();
  // Flush comes before Drain, so that anything the service posts to the main-thread queue while
  // flushing is run here and not left over for the loop.
  service->Flush();
  Engine::MainThreadQueue::Drain();
  // Made before any counter exists, so what passing that step costs stays out of both the time and
  // the count.
  Services::PlayGamesService::OnScore(600);  // the first step is behind, the next one ahead
  long allocations = 0;
  int score = 600;
  for (auto _ : state) {
    // A fresh counter each pass; making and reading it falls inside the timed loop, so the
    // reported time includes it.
    Testing::AllocationCounter counter;
    Services::PlayGamesService::OnScore(score);
    allocations += counter.Count();
    // Scores go 600, 601, 600 and so on, so from the second pass each call brings a different
    // score from the one before.
    score = score == 600 ? 601 : 600;
  }
  state.counters["allocs_per_call"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  // PlayGamesService keeps its state in statics, so the service is unplugged here, before its
  // folder is removed at the end of the function.
  Services::PlayGamesService::SetSdk(nullptr);
  Services::PlayGamesService::ResetForTests();
}

void ReplanReminders(benchmark::State& state) {
  Engine::Log::SetQuiet(true);
  Engine::PlayerPrefs::UseInMemory();
  Engine::PlayerPrefs::SetInt("best_score", 2500);
  Scratch scratch;
  auto notifications = std::make_shared<Platform::DesktopNotifications>(scratch.path / "notifications.json", nullptr);
  notifications->Initialize();
  Engine::Scene scene;
  auto* reminders = scene.CreateObject("DailyReminders")->AddComponent<Services::DailyReminders>();
  reminders->notifications = notifications;
  // Reschedule is called directly and the scene never runs a frame, so only the replanning is
  // timed.
  for (auto _ : state) reminders->Reschedule();
  // Kept after the loop so that the flush is not timed.
  notifications->Flush();
  // Read once after the last replan, so it is the size of the plan left standing, not a sum over
  // the iterations.
  state.counters["planned"] = static_cast<double>(notifications->Planned().size());
}

void OpenAchievementsScreen(benchmark::State& state) {
  Engine::Log::SetQuiet(true);
  Engine::InstallFontMetrics();
  Scratch scratch;
  auto service = std::make_shared<Platform::DesktopGameServices>(scratch.path / "game_services.json", Catalog());
  Engine::Runtime runtime(std::make_unique<Engine::HeadlessBackend>());
  auto* screens = Platform::GameServicesScreens::Install(runtime.GetScene(), service);
  screens->Open(Platform::DesktopGameServices::Screen::Achievements);  // built once, the first time
  runtime.Frame();
  for (auto _ : state) {
    // The screen is already open here, from the call before the loop or from the previous pass, so
    // it has to be closed first. The time covers closing, opening and one frame together.
    screens->Close();
    screens->Open(Platform::DesktopGameServices::Screen::Achievements);
    runtime.Frame();
  }
}

// These three set neither manual time nor an iteration count, so the library times the whole loop
// body and may run each function several times to settle the count; set-up and clean-up must
// therefore be repeatable.
BENCHMARK(LadderCheckPerFrame)->Unit(benchmark::kNanosecond);
BENCHMARK(ReplanReminders)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenAchievementsScreen)->Unit(benchmark::kMillisecond);

}  // namespace
