#pragma once

namespace Engine::Sdl {

// A window's place on the desktop, in screen points: its top-left corner and its size.
struct WindowBox {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const WindowBox&) const = default;
};

// `wanted` made to fit inside `area` (a display's usable part): scaled down keeping its shape when
// it is larger (never scaled up), then moved the least distance that brings it wholly inside.
WindowBox FitWindow(const WindowBox& wanted, const WindowBox& area);

}  // namespace Engine::Sdl
