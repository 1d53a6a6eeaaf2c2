// glimbio: runs the game in a window, offscreen for a screenshot, or headless with a report of
// the arena once per simulated second.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "Ads/DesktopAds.h"
#include "Core/MatchDirector.h"
#include "Gameplay/PelletField.h"
#include "Core/GameFlowController.h"
#include "Scenes/GameScene.h"
#include "Scenes/HeadlessDemo.h"
#include "Scenes/MainScene.h"
#include "UI/OrientationController.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "platform/device/DeviceBridge.h"
#include "engine/backend/sdl/FontMetrics.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace {

struct Options {
  bool headless = false;
  double seconds = 60.0;
  long long seed = -1;
  int bots = -1;
  bool autopilot = false;
  bool timing = true;
  std::string dataDir;
  std::string size = "1280x720";
  bool fullscreen = false;
  std::string screenshot;
  int frames = 120;
  bool offline = false;
  std::string safeArea;
  float dpi = 0.0f;
  std::string ads;
  std::string consent;
};

double Median(std::vector<double>& values) {
  if (values.empty()) return 0.0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// The main scene with the headless demo driving it, on whichever backend the runtime has.
Scenes::HeadlessDemo* BuildGame(Engine::Runtime& runtime, const Options& options, Scenes::MainScene& arena) {
  arena = Scenes::MainScene::Build(runtime.GetScene());
  if (options.bots >= 0) arena.Director->onlineBotCount = arena.Director->offlineBotCount = options.bots;
  return runtime.GetScene().CreateObject("HeadlessDemo")->AddComponent<Scenes::HeadlessDemo>(*arena.Director, options.autopilot);
}

int RunHeadless(const Options& options) {
  Engine::InstallFontMetrics();
  Engine::Runtime runtime(std::make_unique<Engine::HeadlessBackend>());
  Scenes::MainScene arena;
  Scenes::HeadlessDemo* demo = BuildGame(runtime, options, arena);

  const int framesPerSecond = 60;
  const long totalFrames = static_cast<long>(options.seconds * framesPerSecond);
  std::vector<double> frameMs;
  frameMs.reserve(framesPerSecond);
  for (long frame = 1; frame <= totalFrames; ++frame) {
    const auto begin = std::chrono::steady_clock::now();
    runtime.Frame();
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

int RunWindow(const Options& options, int width, int height) {
  Engine::SdlBackend::Options window;
  window.Width = width;
  window.Height = height;
  window.Fullscreen = options.fullscreen;
  window.Offscreen = !options.screenshot.empty();
  window.Dpi = options.dpi;
  if (!options.safeArea.empty()) {
    const auto insets = UI::OrientationController::ParseSafeArea(options.safeArea);
    if (!insets) {
      std::fprintf(stderr, "glimbio: --safe-area wants LEFT,TOP,RIGHT,BOTTOM in pixels, e.g. 0,88,0,34\n");
      return 2;
    }
    window.SafeArea = [cut = *insets](int w, int h) { return UI::OrientationController::SafeAreaFor(cut, w, h); };
  }
  std::unique_ptr<Ads::DesktopAds> ads;  // outlives the runtime, whose scene holds its manager
  window.FocusChanged = [&ads](bool focused, bool minimised) {
    if (ads) ads->WindowFocusChanged(focused, minimised);
  };
  auto backend = Engine::SdlBackend::Create(window);
  if (!backend) {
    std::fprintf(stderr, "glimbio: no window could be opened; try --headless\n");
    return 1;
  }
  Engine::SdlBackend* sdl = backend.get();
  Engine::Runtime runtime(std::move(backend));
  bool quit = false;
  if (options.autopilot) {
    Scenes::MainScene arena;
    BuildGame(runtime, options, arena);
  } else {
    auto device = std::make_shared<Platform::DesktopDeviceBridge>(options.offline);
    // First in the scene, so that the SDKs' answers are taken in before anything else each frame.
    if (options.screenshot.empty()) {
      std::string error;
      ads = Ads::DesktopAds::Start(runtime.GetScene(), {Engine::Application::PersistentDataPath(), options.ads, options.consent, options.offline},
                                   [device] { return device->IsInternetReachable(); }, error);
      if (!ads) {
        std::fprintf(stderr, "glimbio: --ads/--consent: %s\n", error.c_str());
        return 2;
      }
    }
    Scenes::GameScene game = Scenes::GameScene::Build(runtime.GetScene());
    if (options.bots >= 0) game.Arena.Director->onlineBotCount = game.Arena.Director->offlineBotCount = options.bots;
    game.Flow->IsInternetReachable = [device] { return device->IsInternetReachable(); };
    game.Flow->Quit = [&quit] { quit = true; };
    UI::OrientationController::RequestWindowSize = [sdl](int w, int h) { sdl->ResizeWindow(w, h); };
  }
  if (options.screenshot.empty()) {
    runtime.Run([&quit] { return !quit; });
    return 0;
  }
  for (int i = 0; i < options.frames; ++i) runtime.Frame();
  if (!sdl->SaveScreenshot(options.screenshot)) return 1;
  const auto stats = sdl->LastFrameStats();
  std::printf("screenshot %s: %d draw calls, %d sprites, %d texts\n", options.screenshot.c_str(), stats.DrawCalls, stats.Sprites,
              stats.Texts);
  return 0;
}

bool ParseSize(const std::string& text, int& width, int& height) {
  return std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2 && width >= 160 && height >= 120 && width <= 8192 &&
         height <= 8192;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App app{"Glimb.IO: a snake arena that never stops."};
  app.add_flag("--headless", options.headless, "Run without a window and print a line on the arena every simulated second");
  app.add_option("--seconds", options.seconds, "Simulated seconds to run headless")->check(CLI::PositiveNumber);
  app.add_option("--seed", options.seed, "Seed of the random generator; the same seed replays the same run");
  app.add_option("--bots", options.bots, "Bots in the arena, overriding the configured population")->check(CLI::Range(0, 120));
  app.add_flag("--autopilot", options.autopilot, "Add the player's snake, steered by a simple autopilot");
  app.add_flag("!--no-timing", options.timing, "Leave the frame-time column out (for byte-identical replays)");
  app.add_option("--data-dir", options.dataDir, "Folder for settings and other saved data");
  app.add_option("--size", options.size, "Window size in pixels, WIDTHxHEIGHT");
  app.add_flag("--fullscreen", options.fullscreen, "Open the window full screen");
  app.add_option("--screenshot", options.screenshot, "Render offscreen and save the last frame as this PNG, then exit");
  app.add_flag("--offline", options.offline, "Behave as if the internet could not be reached");
  app.add_option("--safe-area", options.safeArea, "Emulate a phone's cut-outs: safe-area insets LEFT,TOP,RIGHT,BOTTOM in pixels");
  app.add_option("--dpi", options.dpi, "Emulate a phone's screen density")->check(CLI::Range(30.0f, 1000.0f));
  app.add_option("--ads", options.ads, "Simulated ad network: fill=0..1,latency=S,failure=none|no_fill|network|timeout,reward=S,close=S");
  app.add_option("--consent", options.consent, "Simulated consent SDK: required=0|1,latency=S,fail=0|1");
  app.add_option("--frames", options.frames, "Frames to render before --screenshot is taken")->check(CLI::Range(1, 100000));
  CLI11_PARSE(app, argc, argv);

  int width = 0;
  int height = 0;
  if (!ParseSize(options.size, width, height)) {
    std::fprintf(stderr, "glimbio: --size wants WIDTHxHEIGHT, e.g. 1280x720\n");
    return 2;
  }
  if (!options.dataDir.empty()) Engine::Application::SetPersistentDataPath(options.dataDir);
  Engine::PlayerPrefs::Open(Engine::Application::PersistentDataPath() / "settings.json");
  const auto seed = options.seed >= 0 ? static_cast<std::uint64_t>(options.seed) : static_cast<std::uint64_t>(std::time(nullptr));
  Engine::Random::InitState(seed);
  return options.headless ? RunHeadless(options) : RunWindow(options, width, height);
}
