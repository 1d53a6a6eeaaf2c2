/*
 * Creates a window's renderer and falls back to SDL's software renderer when the accelerated route
 * fails or gains nothing. With no explicit choice, SDL picks an accelerated driver first, and only
 * if that is an OpenGL one is the live context asked what it runs on. An explicit request for
 * OpenGL skips that test, so it is kept even on a software rasteriser.
 */
#include "engine/backend/sdl/SdlRendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace Engine::Sdl {
namespace {

constexpr Uint32 Accelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
// glGetString's name for the renderer string; fetched through SDL, so the build needs no GL headers.
constexpr unsigned GlRendererString = 0x1F01;
using GlGetString = const unsigned char* (*)(unsigned);

int DriverIndex(std::string_view name) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && name == info.name) return i;
  }
  return -1;
}

std::string NameOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "";
}

// The current OpenGL context's renderer string; empty when it cannot be read.
std::string GlRenderer() {
  const auto getString = reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString ? getString(GlRendererString) : nullptr;
  return text ? reinterpret_cast<const char*>(text) : "";
}

// If no driver has that name the index is -1, which lets SDL take the first driver matching the
// flag.
RendererPtr Software(SDL_Window* window) { return RendererPtr(SDL_CreateRenderer(window, DriverIndex("software"), SDL_RENDERER_SOFTWARE)); }

}  // namespace

// The names are in lower case, so the string is lowered first and searched anywhere: "Mesa
// llvmpipe" matches. An empty string matches none and counts as hardware.
bool IsSoftwareRasteriser(const std::string& glRenderer) {
  std::string lower = glRenderer;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  constexpr std::array<std::string_view, 5> names{"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"};
  return std::any_of(names.begin(), names.end(), [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

RendererPtr CreateRenderer(SDL_Window* window, SdlRenderer choice, std::string& why) {
  if (choice == SdlRenderer::Software) {
    why = "as asked";
    return Software(window);
  }
  if (choice == SdlRenderer::OpenGl) {
    const int opengl = DriverIndex("opengl");
    // Passing -1 on would let SDL choose another accelerated driver, so a missing one gives null
    // here.
    RendererPtr renderer(opengl >= 0 ? SDL_CreateRenderer(window, opengl, Accelerated) : nullptr);
    if (renderer) {
      why = "as asked, on " + GlRenderer();
      return renderer;
    }
    why = "OpenGL was asked for but is not available";
    return Software(window);
  }
  RendererPtr renderer(SDL_CreateRenderer(window, -1, Accelerated));
  if (!renderer) {
    why = "no accelerated renderer";
    return Software(window);
  }
  const std::string name = NameOf(renderer.get());
  // A prefix test, so "opengles2" goes on to the context check as well as "opengl".
  if (name.rfind("opengl", 0) != 0) {
    why = "the accelerated one";
    return renderer;
  }
  const std::string gl = GlRenderer();
  if (!IsSoftwareRasteriser(gl)) {
    why = "the accelerated one, on " + gl;
    return renderer;
  }
  // SDL allows one renderer per window, so this one must go before the software one is created;
  // `gl` is a copy and outlives the context.
  renderer.reset();
  why = "the accelerated one is OpenGL on " + gl + ", a software rasteriser, which costs more";
  return Software(window);
}

}  // namespace Engine::Sdl
