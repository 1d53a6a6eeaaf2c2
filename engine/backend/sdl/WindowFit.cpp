/*
 * Shrinks a window box by one factor for both sides, then clamps its corner so the box lies inside
 * the area.
 */
#include "engine/backend/sdl/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace Engine::Sdl {

WindowBox FitWindow(const WindowBox& wanted, const WindowBox& area) {
  if (area.Width <= 0 || area.Height <= 0 || wanted.Width <= 0 || wanted.Height <= 0) return wanted;
  // A 1600x900 box in an 800x600 area takes the smallest of 1, 0.5 and 0.667, giving 800x450.
  const double scale = std::min({1.0, static_cast<double>(area.Width) / wanted.Width, static_cast<double>(area.Height) / wanted.Height});
  WindowBox fitted = wanted;
  fitted.Width = std::clamp(static_cast<int>(std::lround(wanted.Width * scale)), 1, area.Width);
  fitted.Height = std::clamp(static_cast<int>(std::lround(wanted.Height * scale)), 1, area.Height);
  fitted.X = std::clamp(wanted.X, area.X, area.X + area.Width - fitted.Width);
  fitted.Y = std::clamp(wanted.Y, area.Y, area.Y + area.Height - fitted.Height);
  return fitted;
}

}  // namespace Engine::Sdl
