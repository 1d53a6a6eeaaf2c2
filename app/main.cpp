// glimbio: runs the arena. Until the window backend lands, the game runs headless and reports the
// arena once per simulated second.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "Core/MatchDirector.h"
#include "Gameplay/PelletField.h"
#include "Scenes/HeadlessDemo.h"
#include "Scenes/MainScene.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace {

struct Options {
  bool headless = true;
  double seconds = 60.0;
  long long seed = -1;
  int bots = -1;
  bool autopilot = false;
  bool timing = true;
  std::string dataDir;
};

double Median(std::vector<double>& values) {
  if (values.empty()) return 0.0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

int RunHeadless(const Options& options) {
  auto runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::HeadlessBackend>());
  Scenes::MainScene arena = Scenes::MainScene::Build(runtime->GetScene());
  if (options.bots >= 0) arena.Director->onlineBotCount = arena.Director->offlineBotCount = options.bots;
  auto* demo = runtime->GetScene().CreateObject("HeadlessDemo")->AddComponent<Scenes::HeadlessDemo>(*arena.Director, options.autopilot);

  const int framesPerSecond = 60;
  const long totalFrames = static_cast<long>(options.seconds * framesPerSecond);
  std::vector<double> frameMs;
  frameMs.reserve(framesPerSecond);
  for (long frame = 1; frame <= totalFrames; ++frame) {
    const auto begin = std::chrono::steady_clock::now();
    runtime->Frame();
    frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    if (frame % framesPerSecond != 0) continue;
    const Gameplay::PelletField& field = *arena.PelletField;
    std::printf("t=%lds %s | pellets %d+%d", frame / framesPerSecond, demo->Report().c_str(),
                field.CountPellets(Gameplay::Pellet::PelletKind::Field), field.CountPellets(Gameplay::Pellet::PelletKind::Remains));
    if (options.timing) std::printf(" | frame %.3f ms", Median(frameMs));
    std::printf("\n");
    std::fflush(stdout);
    frameMs.clear();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App app{"Glimb.IO: a snake arena that never stops."};
  app.add_flag("--headless", options.headless, "Run without a window (the only mode for now)");
  app.add_option("--seconds", options.seconds, "Simulated seconds to run headless")->check(CLI::PositiveNumber);
  app.add_option("--seed", options.seed, "Seed of the random generator; the same seed replays the same run");
  app.add_option("--bots", options.bots, "Bots in the arena, overriding the configured population")->check(CLI::Range(0, 120));
  app.add_flag("--autopilot", options.autopilot, "Add the player's snake, steered by a simple autopilot");
  app.add_flag("!--no-timing", options.timing, "Leave the frame-time column out (for byte-identical replays)");
  app.add_option("--data-dir", options.dataDir, "Folder for settings and other saved data");
  CLI11_PARSE(app, argc, argv);

  if (!options.dataDir.empty()) Engine::Application::SetPersistentDataPath(options.dataDir);
  Engine::PlayerPrefs::Open(Engine::Application::PersistentDataPath() / "settings.json");
  const auto seed = options.seed >= 0 ? static_cast<std::uint64_t>(options.seed) : static_cast<std::uint64_t>(std::time(nullptr));
  Engine::Random::InitState(seed);
  return RunHeadless(options);
}
