#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Sprite;
}

namespace Art {

// The antenna tip ornaments of the solid skins, numbered 1..18: star, heart, crown, ball, diamond,
// flower, moon, lightning, ring, cross, clover, drop, bell, gem, spark, shield, leaf and note.
// They are white with a grey rim and a soft light from the top left, so that the antenna renderer's
// tint gives them the snake's colour; each shows one world unit across, like a body segment, and is
// registered as "T_Ornament_NN".
class OrnamentArt {
 public:
  static constexpr int Count = 18;
  static constexpr int Size = 64;
  static constexpr float PixelsPerUnit = 64.0f;

  struct Ornament {
    std::string Shape;
    std::shared_ptr<Engine::Sprite> Sprite;
  };

  OrnamentArt() = delete;

  // Ornament n at position n - 1.
  static std::vector<Ornament> Generate();
  static std::string SpriteName(int number);
};

}  // namespace Art
