#pragma once

#include <optional>

#include "engine/backend/sdl/WindowFit.h"

namespace Engine::Sdl {

// The window's last place on the desktop, kept in the settings store between runs ("window_x",
// "window_y", "window_width", "window_height"). A stored size outside what a window can be reads
// as nothing stored; the position is whatever was stored (the caller fits it onto a display).
struct WindowMemory {
  static constexpr int MinimumSide = 160;
  static constexpr int MaximumSide = 8192;

  static std::optional<WindowBox> Load();
  static void Save(const WindowBox& box);
};

}  // namespace Engine::Sdl
