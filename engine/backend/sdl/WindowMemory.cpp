/*
 * Keeps a window box as four integers in PlayerPrefs. Loading and saving apply the same size
 * check, so a box with a side out of range is neither returned nor written.
 */
#include "engine/backend/sdl/WindowMemory.h"

#include "engine/core/PlayerPrefs.h"

namespace Engine::Sdl {
namespace {

constexpr const char* KeyX = "window_x";
constexpr const char* KeyY = "window_y";
constexpr const char* KeyWidth = "window_width";
constexpr const char* KeyHeight = "window_height";

bool IsSide(int value) { return value >= WindowMemory::MinimumSide && value <= WindowMemory::MaximumSide; }

}  // namespace

std::optional<WindowBox> WindowMemory::Load() {
  // Only the size keys are required; a missing position reads as 0, 0.
  if (!PlayerPrefs::HasKey(KeyWidth) || !PlayerPrefs::HasKey(KeyHeight)) return std::nullopt;
  const WindowBox box{PlayerPrefs::GetInt(KeyX, 0), PlayerPrefs::GetInt(KeyY, 0), PlayerPrefs::GetInt(KeyWidth, 0),
                      PlayerPrefs::GetInt(KeyHeight, 0)};
  if (!IsSide(box.Width) || !IsSide(box.Height)) return std::nullopt;
  return box;
}

void WindowMemory::Save(const WindowBox& box) {
  // Returning here leaves the last good box stored.
  if (!IsSide(box.Width) || !IsSide(box.Height)) return;
  PlayerPrefs::SetInt(KeyX, box.X);
  PlayerPrefs::SetInt(KeyY, box.Y);
  PlayerPrefs::SetInt(KeyWidth, box.Width);
  PlayerPrefs::SetInt(KeyHeight, box.Height);
  PlayerPrefs::Save();
}

}  // namespace Engine::Sdl
