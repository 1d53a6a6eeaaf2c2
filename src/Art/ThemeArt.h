#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace Engine {
class Sprite;
}

namespace Art {

// The arena floor themes: seamless tiles (they repeat in both directions) that are laid over the
// arena floor, each with the colours of the arena's border wall and of the ground outside it.
// Registered as "T_Theme_<name>"; the first theme is the default floor.
class ThemeArt {
 public:
  static constexpr int Size = 128;
  static constexpr int Count = 8;
  // One tile shows four world units across at scale 1.
  static constexpr float PixelsPerUnit = 32.0f;

  struct Theme {
    std::string Name;
    std::shared_ptr<Engine::Sprite> Floor;
    Engine::Color BorderColor;
    Engine::Color OutsideColor;
  };

  ThemeArt() = delete;

  // Theme `index` of 0..Count - 1, or all of them in order.
  static Theme Generate(int index);
  static std::vector<Theme> Generate();
  static std::string SpriteName(const std::string& theme) { return "T_Theme_" + theme; }
};

}  // namespace Art
