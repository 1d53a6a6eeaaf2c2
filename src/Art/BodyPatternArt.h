#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Sprite;
}

namespace Art {

// The body pattern images of the textured skins, numbered 1..115. Each is a round body segment
// (same size and soft edge as the plain one) filled with a pattern in the colour of the skin that
// shows it and in darker and lighter shades of that colour. The patterns come from 23 motifs
// (stripes, rings, dots, checks, scales, zig-zags, chevrons, spots, cells, ...), each in five
// variants that change its density, direction and colouring, so that consecutive numbers show
// different motifs. The image's +x axis points along the body: the snake turns each segment to
// its direction of travel. Registered as "T_Body_NNN".
class BodyPatternArt {
 public:
  static constexpr int Count = 115;
  static constexpr int Size = 64;
  static constexpr float PixelsPerUnit = 64.0f;

  BodyPatternArt() = delete;

  // Patterns `first` to `last` (both included) in order, so the work can be shared out.
  static std::vector<std::shared_ptr<Engine::Sprite>> Generate(int first = 1, int last = Count);
  static std::string SpriteName(int number);
};

}  // namespace Art
