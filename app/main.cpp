// glimbio: runs the game in a window, offscreen for a screenshot, or headless with a report of
// the arena once per simulated second.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "Ads/DesktopAds.h"
#include "Audio/AudioExport.h"
#include "CliValidators.h"
#include "Core/MatchDirector.h"
#include "PlatformServices.h"
#include "Core/Bootstrapper.h"
#include "DesktopServices.h"
#include "Gameplay/PelletField.h"
#include "Core/GameFlowController.h"
#include "Scenes/GameScene.h"
#include "Scenes/HeadlessDemo.h"
#include "Scenes/LoadingScene.h"
#include "Services/AppLinks.h"
#include "Services/FirebaseService.h"
#include "Services/PlayGamesService.h"
#include "Scenes/MainScene.h"
#include "UI/OrientationController.h"
#include "engine/audio/Audio.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/openal/OpenAlOutput.h"
#include "platform/device/DeviceBridge.h"
#include "platform/http/ConnectivityWatcher.h"
#include "UI/NoInternetPanel.h"
#include "platform/device/WebBrowser.h"
#include "platform/services/DesktopServiceSdk.h"
#include "platform/services/EventListing.h"
#include "engine/backend/sdl/FontMetrics.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlUrlOpener.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace {

// What the flags fill in, with the defaults that hold when a flag is absent. The run functions
// take it by const reference, and closures made in `RunWindow` refer to it, so it has to outlive
// the run; `main` owns it.
struct Options {
  bool headless = false;
  double seconds = 60.0;
  std::uint64_t seed = 0;
  // -1 lies outside the flag's range of 0 to 120 and means that the configured population is kept.
  // 0 is a real choice: an arena without bots.
  int bots = -1;
  bool autopilot = false;
  bool timing = true;
  std::string dataDir;
  std::string size = "1280x720";
  // Kept apart from `size`, whose text alone cannot tell a given "1280x720" from the default.
  bool sizeGiven = false;
  bool fullscreen = false;
  std::string screenshot;
  int frames = 120;
  bool offline = false;
  std::string connectivityCheck = Platform::ConnectivityWatcher::DefaultCheckUrl;
  std::string safeArea;
  float dpi = 0.0f;
  std::string exportAudio;
  PlatformOptions platform;
  std::string renderer = "auto";
  std::string remoteConfig;
  std::string collector;
  bool events = false;
  std::string ads;
  std::string consent;
  std::string storePage = Services::AppLinks::DefaultStorePage;
  std::string privacyPage = Services::AppLinks::DefaultPrivacyPolicy;
};

// Partly reorders the caller's vector, which is fine for a batch that is cleared after its report.
// For an even count it takes the upper of the two middle values: {4, 1, 3, 2} has its middle at
// index 2 and gives 3. No values give 0.
double Median(std::vector<double>& values) {
  if (values.empty()) return 0.0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// The main scene with the headless demo driving it, on whichever backend the runtime has.
Scenes::HeadlessDemo* BuildGame(Engine::Runtime& runtime, const Options& options, Scenes::MainScene& arena) {
  // The scene's parts are handed back through `arena`, since the headless report reads the pellet
  // field from it.
  arena = Scenes::MainScene::Build(runtime.GetScene());
  if (options.bots >= 0) arena.Director->Tunables.BotCountFlag = options.bots;
  return runtime.GetScene().CreateObject("HeadlessDemo")->AddComponent<Scenes::HeadlessDemo>(*arena.Director, options.autopilot);
}

int RunHeadless(const Options& options) {
  Engine::InstallFontMetrics();
  Engine::Runtime runtime(std::make_unique<Engine::HeadlessBackend>());
  Scenes::MainScene arena;
  Scenes::HeadlessDemo* demo = BuildGame(runtime, options, arena);

  const int framesPerSecond = 60;
  // Rounded to whole frames at 60 a second. 2.5 seconds make 150 frames, with reports after frames
  // 60 and 120; the last 30 are simulated without a line of their own. Less than a second prints
  // nothing.
  const long totalFrames = std::lround(options.seconds * framesPerSecond);
  std::vector<double> frameMs;
  frameMs.reserve(framesPerSecond);
  // Counting from 1 makes frame 60 the end of the first second, so the first line reads t=1s.
  for (long frame = 1; frame <= totalFrames; ++frame) {
    const auto begin = std::chrono::steady_clock::now();
    runtime.Frame();
    // This is real time spent in the frame, not simulated time, so it differs between runs even
    // with the same seed.
    frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    if (frame % framesPerSecond != 0) continue;
    const Gameplay::PelletField& field = *arena.PelletField;
    std::printf("t=%lds %s | pellets %d+%d", frame / framesPerSecond, demo->Report().c_str(),
                field.CountPellets(Gameplay::Pellet::PelletKind::Field), field.CountPellets(Gameplay::Pellet::PelletKind::Remains));
    // With the timing column left out, the line holds just values of the simulation, which makes
    // the output of two runs comparable.
    if (options.timing) std::printf(" | frame %.3f ms", Median(frameMs));
    std::printf("\n");
    // Output to a pipe or file is buffered in blocks; flushing shows each second as it is reached.
    std::fflush(stdout);
    frameMs.clear();
  }
  return 0;
}

// Opens the window, then builds one of three runs: the demo on autopilot, the main scene for a
// screenshot, or the full game from its loading scene. The order of the locals matters, as they
// are destroyed in reverse: `services`, then `runtime`, then `analytics`, then `ads`. Several
// static hooks set here capture these locals by reference and can be called just while this
// function is running.
int RunWindow(const Options& options, int width, int height) {
  Engine::SdlBackend::Options window;
  // Without --size the window takes the size it had when the game last closed.
  window.Width = options.sizeGiven ? width : 0;
  window.Height = options.sizeGiven ? height : 0;
  window.RememberPlacement = true;
  window.Fullscreen = options.fullscreen;
  // A screenshot path is what makes the run offscreen, and the same test below leaves out the
  // audio device.
  window.Offscreen = !options.screenshot.empty();
  window.Dpi = options.dpi;
  window.Renderer = options.renderer == "software" ? Engine::SdlRenderer::Software
                    : options.renderer == "opengl"  ? Engine::SdlRenderer::OpenGl
                                                    : Engine::SdlRenderer::Auto;
  // Checked when the flags were read.
  if (const auto insets = UI::OrientationController::ParseSafeArea(options.safeArea)) {
    // The insets are copied into the callback, as `insets` ends with this block. The area is
    // worked out from the size passed in, so it follows a resized window.
    window.SafeArea = [cut = *insets](int w, int h) { return UI::OrientationController::SafeAreaFor(cut, w, h); };
  }
  std::unique_ptr<Ads::DesktopAds> ads;  // outlives the runtime, whose scene holds its manager
  auto backend = Engine::SdlBackend::Create(window);
  if (!backend) {
    std::fprintf(stderr, "glimbio: no window could be opened; try --headless\n");
    return 1;
  }
  // Taken before the backend is moved into the runtime, after which `backend` is null. Resizing
  // and saving the screenshot still need the SDL type.
  Engine::SdlBackend* sdl = backend.get();
  if (!window.Offscreen) {
    Engine::Audio::Install(Engine::OpenAlOutput::OpenDevice());
    Engine::Audio::PauseWithWindow();
  }
  std::unique_ptr<DesktopServices> analytics;  // outlives the runtime: the scenes' last events reach it
  Engine::Runtime runtime(std::move(backend));
  // Declared after the runtime so that it goes first, unhooking the static services while the
  // scene still exists. It stays null on autopilot.
  std::unique_ptr<PlatformServices> services;
  // Set by the game's quit action and polled by `runtime.Run` below, so leaving the game ends the
  // loop instead of the process and the cleanup after it still happens.
  bool quit = false;
  // The demo has just the arena and its driver: no loading scene, menu flow, adverts or platform
  // services.
  if (options.autopilot) {
    Scenes::MainScene arena;
    BuildGame(runtime, options, arena);
  } else {
    // Shared, because the flow, the connectivity watcher and the adverts each keep it in closures
    // or objects that outlast this block.
    auto device = std::make_shared<Platform::DesktopDeviceBridge>(options.offline);
    services = std::make_unique<PlatformServices>(options.platform);
    // Called at once for a screenshot, or later by the loading scene through `LoadSceneAsync`.
    // `services` is captured by reference and is already set by then. The closure is copied into
    // that hook, with its own share of the device.
    const auto buildGame = [&options, &quit, &services, device](Engine::Scene& scene) {
      Scenes::GameScene game = Scenes::GameScene::Build(scene);
      if (options.bots >= 0) game.Arena.Director->Tunables.BotCountFlag = options.bots;
      game.Flow->IsInternetReachable = [device] { return device->IsInternetReachable(); };
      // A screenshot gets no watcher, so no probe is sent. "off" becomes an empty address, which
      // leaves the device's own network state to decide.
      if (options.screenshot.empty()) {
        const std::string url = options.connectivityCheck == "off" ? "" : options.connectivityCheck;
        game.NoInternet->watcher = std::make_shared<Platform::ConnectivityWatcher>(device, url);
      }
      game.Flow->Quit = [&quit] { quit = true; };
      services->AddToScene(scene);
    };
    // Static hooks: they let the UI code resize the window and log a setting without knowing the
    // SDL backend or the analytics service.
    UI::OrientationController::RequestWindowSize = [sdl](int w, int h) { sdl->ResizeWindow(w, h); };
    UI::OrientationController::LogSettingChange = Services::FirebaseService::LogSettingChange;
    if (options.screenshot.empty()) {
      // A window run starts in the loading scene, with the services; a screenshot stays the
      // seeded main scene alone.
      analytics = std::make_unique<DesktopServices>(options.remoteConfig, options.collector);
      // This hook and the two after it are set before `LoadingScene::Build`, whose sequence relies
      // on them to start the services and go on to the game.
      Core::Bootstrapper::LoadSceneAsync = [&runtime, buildGame](const std::string& name) {
        return std::make_unique<Scenes::BuiltSceneLoad>(runtime, name, buildGame);
      };
      // The adverts start in the loading scene and go on into the main scene with the same manager.
      Core::Bootstrapper::StartAdverts = [&runtime, &options, &ads, device]() -> Core::LaunchAdverts* {
        // A second call finds the adverts of the first and returns the same launch object. After a
        // failed start `ads` is still null, so a later call tries again; the caller gets null
        // meanwhile.
        if (!ads) {
          std::string error;  // the flags were checked when they were read
          ads = Ads::DesktopAds::Start(runtime.GetScene(), {Engine::Application::PersistentDataPath(), options.ads, options.consent, options.offline},
                                       [device] { return device->IsInternetReachable(); }, error);
          if (!ads) Engine::Log::Warning("[Ads] No adverts: " + error);
        }
        return ads ? &ads->Launch() : nullptr;
      };
      Core::Bootstrapper::StartGameServices = Services::PlayGamesService::Start;
      Scenes::LoadingScene::Build(runtime.GetScene());
    } else {
      buildGame(runtime.GetScene());
    }
  }
  // The loop lasts until the quit flag is set or the runtime itself ends it. `OnQuit` then saves
  // reminders and game service data while the scene and the services are both alive.
  if (options.screenshot.empty()) {
    runtime.Run([&quit] { return !quit; });
    if (services) services->OnQuit();
    return 0;
  }
  // A fixed number of frames rather than a time, so the picture shows the same step of the game
  // for the same seed and flags.
  for (int i = 0; i < options.frames; ++i) runtime.Frame();
  // The statistics are read after the save and describe the last frame drawn; a picture that
  // cannot be written ends the run with status 1.
  if (!sdl->SaveScreenshot(options.screenshot)) return 1;
  const auto stats = sdl->LastFrameStats();
  std::printf("screenshot %s: %d draw calls, %d sprites, %d texts\n", options.screenshot.c_str(), stats.DrawCalls, stats.Sprites,
              stats.Texts);
  return 0;
}

}  // namespace

// Parses the flags, deals with the commands that print or export and exit, then sets up what a run
// shares: device profile, links, preferences and random seed. The steps are ordered by need: the
// data folder comes before anything read from it, and the profile before the services that depend
// on it.
int main(int argc, char** argv) {
  Options options;
  CLI::App app{"Glimb.IO: a snake arena that never stops."};
  app.get_formatter()->column_width(30);
  app.footer(
      "Controls: drag with the mouse or a finger to steer, double-tap and hold or a second finger to boost;\n"
      "  arrows or WASD turn, Space or Shift boosts; a gamepad steers with its left stick, boosts with A or\n"
      "  a trigger, B goes back. Escape goes back (on the menu it quits). F11 or Alt+Enter: full screen.\n"
      "Settings, the window's place and other saved data live in the data folder: $XDG_DATA_HOME/glimbio,\n"
      "  else ~/.local/share/glimbio (see --data-dir).");
  const char* window = "Window";
  // The option is kept so that its count can be asked after parsing; the seed's option below is
  // kept for the same reason.
  CLI::Option* sizeOption = app.add_option("--size", options.size, "Window size in pixels (default: as last closed, else 1280x720); taller than wide is portrait")
                          ->type_name("WxH")
                          ->check(Cli::WindowSizeText())
                          ->group(window);
  app.add_flag("--fullscreen", options.fullscreen, "Open the window full screen")->group(window);
  app.add_option("--data-dir", options.dataDir, "Folder for settings and other saved data")->type_name("DIR")->group(window);
  app.add_flag("--offline", options.offline, "Behave as if the internet could not be reached")->group(window);
  app.add_option("--connectivity-check", options.connectivityCheck,
                 "Address probed with HEAD every 5 s, online when it answers 204 (default: Android's check); off: the device's network alone")
      ->type_name("URL|off")
      ->group(window);
  app.add_option("--renderer", options.renderer, "auto (software when OpenGL is a software rasteriser), software or opengl")
      ->type_name("NAME")
      ->check(CLI::IsMember({"auto", "software", "opengl"}))
      ->group(window);
  const char* phone = "Phone emulation";
  app.add_option("--safe-area", options.safeArea, "Safe-area insets in pixels, e.g. 0,88,0,34")->type_name("L,T,R,B")->check(Cli::SafeAreaText())->group(phone);
  app.add_option("--dpi", options.dpi, "Screen density (30..1000)")->type_name("N")->check(Cli::RealBetween(30.0, 1000.0))->group(phone);
  const char* runs = "Headless, replays and screenshots";
  app.add_flag("--headless", options.headless, "Run without a window and print a line on the arena every simulated second")->group(runs);
  // The lower limit is one frame: 1/60 of a second times 60 rounds to 1. The upper limit gives 60
  // million frames.
  app.add_option("--seconds", options.seconds, "Simulated seconds to run headless (default 60)")->type_name("S")->check(Cli::RealBetween(1.0 / 60.0, 1e6))->group(runs);
  const CLI::Option* seeded = app.add_option("--seed", options.seed, "Seed of the random generator; the same seed replays the same run")->type_name("N")->check(Cli::Unsigned64())->group(runs);
  // `CLI::Range` includes both ends. The empty description keeps the range from being repeated in
  // the help, which already states it.
  app.add_option("--bots", options.bots, "Bots in the arena (0..120), overriding the configured population")->type_name("N")->check(CLI::Range(0, 120).description(""))->group(runs);
  app.add_flag("--autopilot", options.autopilot, "Add the player's snake, steered by a simple autopilot")->group(runs);
  // A callback, because this flag has to turn a setting off whose default is on.
  app.add_flag_callback("--no-timing", [&options] { options.timing = false; }, "Leave the frame-time column out (for byte-identical replays)")->group(runs);
  app.add_option("--screenshot", options.screenshot, "Render offscreen and save the last frame as this PNG, then exit")->type_name("FILE")->group(runs);
  app.add_option("--frames", options.frames, "Frames to render before --screenshot is taken (default 120)")->type_name("N")->check(CLI::Range(1, 100000).description(""))->group(runs);
  app.add_option("--export-audio", options.exportAudio, "Write every generated sound and music loop as a WAV file into this folder, then exit")
      ->type_name("DIR")
      ->group(runs);
  const char* serviceFlags = "Services";
  app.add_option("--remote-config", options.remoteConfig, "Remote values from this http(s) address or local JSON file")
      ->type_name("URL|FILE")
      ->group(serviceFlags);
  app.add_option("--collector", options.collector, "POST analytics events to this http(s) address")->type_name("URL")->group(serviceFlags);
  app.add_flag("--events", options.events, "Print the queued and the sent analytics events, then exit")->group(serviceFlags);
  const char* adverts = "Adverts";
  // The check tries the settings and keeps nothing; the text stays in `options.ads` and is read
  // again when the adverts start.
  app.add_option("--ads", options.ads, "Simulated ad network, e.g. fill=0.8,latency=0.5,failure=none|no_fill|network|timeout")
      ->type_name("SETTINGS")
      ->check(Cli::AdNetworkSettings())
      ->group(adverts);
  app.add_option("--consent", options.consent, "Simulated consent SDK: required=0|1,latency=S,fail=0|1")
      ->type_name("SETTINGS")
      ->check(Cli::ConsentSettings())
      ->group(adverts);
  app.add_option("--store-page", options.storePage, "The game's store page, opened in the browser by the rate-us prompt")
      ->type_name("URL")
      ->check(Cli::WebAddress())
      ->group(serviceFlags);
  app.add_option("--privacy-page", options.privacyPage, "The privacy policy, opened in the browser from the menu")
      ->type_name("URL")
      ->check(Cli::WebAddress())
      ->group(serviceFlags);
  options.platform.AddFlags(app);
  app.set_version_flag("--version", "glimbio " GLIMB_VERSION);
  // The macro returns from `main` on a bad flag, with a message and a non-zero status, and also
  // after --help or --version, with status 0. Code below it can rely on checked values.
  CLI11_PARSE(app, argc, argv);
  options.sizeGiven = sizeOption->count() > 0;
  // Needs neither the data folder nor a runtime made here, so it comes before both.
  if (!options.exportAudio.empty()) return Audio::ExportClips(options.exportAudio) ? 0 : 1;

  const Cli::WindowSize size = Cli::ParseWindowSize(options.size).value_or(Cli::WindowSize{1280, 720});
  // Must come before the first use of the folder: the event list, the reminders, the preferences
  // and the services all build their paths from it.
  if (!options.dataDir.empty()) Engine::Application::SetPersistentDataPath(options.dataDir);
  if (options.events) {
    Platform::EventListing::Print(Platform::DesktopServiceSdk::EventFolder(Engine::Application::PersistentDataPath()));
    return 0;
  }
  // `Apply` has already printed the reason. The listing of events above does not depend on the
  // device and so works whatever --platform says.
  if (!options.platform.Apply()) return 2;
  Services::AppLinks::SetStorePage(options.storePage);
  Services::AppLinks::SetPrivacyPolicy(options.privacyPage);
  Services::AppLinks::InstallBrowser(std::make_shared<Platform::DesktopWebBrowser>(Engine::SdlOpenUrl));
  if (options.platform.ListReminders) return PrintPlannedReminders();
  Engine::PlayerPrefs::Open(Engine::Application::PersistentDataPath() / "settings.json");
  // An explicit size is the device for this run: its shape is the orientation the game starts in.
  if (options.sizeGiven && !options.headless && UI::OrientationController::PortraitChosen() != (size.Width < size.Height)) {
    UI::OrientationController::SetPortraitChosen(size.Width < size.Height);
  }
  // Asked by count and not by value, so an explicit --seed 0 is honoured. Otherwise the clock in
  // whole seconds is used, and two runs started within the same second share a seed.
  const std::uint64_t seed = seeded->count() > 0 ? options.seed : static_cast<std::uint64_t>(std::time(nullptr));
  // Seeded before either run builds its scene, so random choices made while building are part of
  // the replay too.
  Engine::Random::InitState(seed);
  return options.headless ? RunHeadless(options) : RunWindow(options, size.Width, size.Height);
}
