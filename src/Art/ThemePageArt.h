#pragma once

#include <memory>
#include <vector>

namespace Engine {
class Sprite;
}

namespace Art {

// The theme page's own pieces: a rounded ring that frames the chosen theme button and the window
// onto the arena (white, nine-sliced, so the page tints and stretches it), and the rounded corners
// laid over each theme button (the page's backdrop colour outside a rounded square, nine-sliced).
class ThemePageArt {
 public:
  static constexpr int Size = 48;
  static constexpr float Border = 16.0f;

  static const ThemePageArt& Get();

  const Engine::Sprite* Frame = nullptr;
  const Engine::Sprite* TileCorners = nullptr;

 private:
  ThemePageArt();

  std::vector<std::shared_ptr<Engine::Sprite>> owned;
};

}  // namespace Art
