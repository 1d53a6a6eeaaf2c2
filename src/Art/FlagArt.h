#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Sprite;
}

namespace Art {

// The country flags that fly on the antennas of flag skins, drawn from simple shapes (stripes,
// crosses, discs, crescents, triangles, stars and a few small emblems) in the flags' colours. Each
// is keyed by the country name the skin catalog uses and registered as "T_Flag_<name>".
class FlagArt {
 public:
  static constexpr int Width = 48;
  static constexpr int Height = 32;
  static constexpr float PixelsPerUnit = 64.0f;

  struct Flag {
    std::string Name;
    std::shared_ptr<Engine::Sprite> Sprite;
  };

  FlagArt() = delete;

  // Every flag, in the order of the skin catalog's flag skins.
  static std::vector<Flag> Generate();
  static std::string SpriteName(const std::string& country) { return "T_Flag_" + country; }
};

}  // namespace Art
