#pragma once

#include <functional>

#include "engine/backend/Backend.h"
#include "engine/render/Sprite.h"

namespace Engine {

// A backend without a window, for tests, benchmarks and headless runs: a chosen screen size, safe
// area and density, a fixed frame time (so runs replay exactly), and scripted input through the
// `Script` callback, which runs at the start of every frame with the frame's number. UI text is
// measured by the installed `TextMeasurer`: call `InstallFontMetrics` (engine_sdl) first to lay
// out with the game's font rather than the monospace stand-in.
class HeadlessBackend : public Backend {
 public:
  struct Options {
    int Width = 1280;
    int Height = 720;
    float Dpi = 96.0f;
    Rect SafeArea{};  // zero size: the whole screen
    double FrameSeconds = 1.0 / 60.0;
  };

  HeadlessBackend();
  explicit HeadlessBackend(Options options);

  double BeginFrame() override;
  void Present(const Scene&) override {}

  std::function<void(long frame)> Script;
  double FrameSeconds;

 private:
  long frame = 0;
};

}  // namespace Engine
