#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace Engine {

// What the last presented frame cost.
struct SdlFrameStats {
  int DrawCalls = 0;        // SDL draw calls (batched geometry, copies), the UI's included; the clear is not counted
  int Sprites = 0;          // sprite renderers drawn (those entirely off screen are skipped)
  int Texts = 0;            // world texts drawn
  int UiDrawCalls = 0;      // the part of DrawCalls that drew the canvas UI (meshes and text runs)
  int UiTextRuns = 0;       // UI text runs drawn, shadow and outline copies included
  int TextureUploads = 0;   // textures uploaded to the renderer during the frame
  int TextsRasterised = 0;  // strings rasterised during the frame, world and UI (the rest came from the cache)
};

// How plain sprites reach the renderer: batched into one geometry call per run of sprites that
// share a texture, or one copy each. SDL's software renderer rasterises rotated triangles slowly
// and does better with copies; GPU renderers do better with batches. `Auto` picks by renderer.
enum class SdlSpritePath { Auto, Batched, Copies };

// The desktop backend: a window (or an offscreen image) drawn with SDL_Renderer (the world, then
// the canvas UI over it), SDL input as engine pointers, keys, gamepads, the back key and text
// editing, the window's state (`WindowState`), and frames paced to `Application::TargetFrameRate`. Creating it installs the font's metrics for UI layout
// (`InstallFontMetrics`). SDL's text input is on only while `Input::TextInputWanted`.
//
// Offscreen (the `Offscreen` option, or SDL_VIDEODRIVER=dummy) needs no display: the frame is drawn
// by SDL's software renderer into an image of the chosen size, which is what tests read back.
//
// A frame drawn by `Present` reaches the window at the start of the next `BeginFrame`, so that
// between the two the finished frame can still be read back (`ReadFrame`, `SaveScreenshot`).
class SdlBackend : public Backend {
 public:
  struct Options {
    // The window's size in points; 0 x 0: the remembered size (see `RememberPlacement`), else
    // 1280 x 720. A window is never larger than its display's usable area: a larger one is
    // scaled down to fit, keeping its shape.
    int Width = 1280;
    int Height = 720;
    bool Fullscreen = false;
    // The window opens where it was at the end of the last run (kept in the settings store) and
    // keeps its windowed place for the next run.
    bool RememberPlacement = false;
    bool Offscreen = false;
    // Emulating a phone: the density to report instead of the display's (0: the display's), and
    // the safe area for a screen size in pixels (unset: the whole screen).
    float Dpi = 0.0f;
    std::function<Rect(int width, int height)> SafeArea;
    std::string Title = "Glimb.IO";
    SdlSpritePath SpritePath = SdlSpritePath::Auto;
    // The TrueType font for world and UI text; empty: the one installed with the game
    // (`Sdl::FontSet::BundledFile`).
    std::filesystem::path FontFile;
  };

  // The backend, or null (with a warning in the log) when SDL cannot open a window or renderer.
  static std::unique_ptr<SdlBackend> Create(const Options& options);
  ~SdlBackend() override;

  double BeginFrame() override;
  void Present(const Scene& scene) override;
  bool QuitRequested() const override;

  // The last drawn frame as RGBA pixels (rows from the top); null when there is none to read.
  std::unique_ptr<Texture> ReadFrame() const;
  // Writes the last drawn frame as a PNG; false (and a warning) when it cannot.
  bool SaveScreenshot(const std::filesystem::path& path) const;
  // Asks the window to take a new size in pixels (nothing offscreen); the screen follows once the
  // window has changed. The size is fitted into the display's usable area, keeping its shape; a
  // full-screen window goes back to a window first.
  void ResizeWindow(int width, int height);
  // Between a window and full screen on its display (also F11 and Alt+Enter).
  void ToggleFullscreen();

  const SdlFrameStats& LastFrameStats() const;
  // SDL's name of the renderer in use ("software", "opengl", ...).
  std::string RendererName() const;
  bool IsOffscreen() const;

 private:
  struct Parts;
  explicit SdlBackend(std::unique_ptr<Parts> parts);

  std::unique_ptr<Parts> parts;
};

}  // namespace Engine
