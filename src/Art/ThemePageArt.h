#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"

namespace Engine {
class Sprite;
class Texture;
}  // namespace Engine

namespace Art {

// The theme page's own pieces: a rounded ring that frames the chosen theme button (white,
// nine-sliced, so the page tints and stretches it); the rounded corners laid over each theme button
// and over the window onto the arena (white outside a rounded square, nine-sliced, tinted by the
// page with the colour behind them); and the picture shown around the window.
class ThemePageArt {
 public:
  static constexpr int Size = 48;
  static constexpr float Border = 16.0f;
  static constexpr int BackgroundWidth = 384;
  static constexpr int BackgroundHeight = 216;
  // The page's main colour, that of the picture's middle.
  static constexpr Engine::Color PageColour{31.0f / 255.0f, 24.0f / 255.0f, 57.0f / 255.0f, 1.0f};

  static const ThemePageArt& Get();

  const Engine::Sprite* Frame = nullptr;
  const Engine::Sprite* TileCorners = nullptr;
  // Stretched over the whole screen: deep violet, lighter towards the top left, with a few soft
  // rings of light. Its pixels stay readable, so the page can match colours to it.
  std::shared_ptr<Engine::Texture> Background;

 private:
  ThemePageArt();

  std::vector<std::shared_ptr<Engine::Sprite>> owned;
};

}  // namespace Art
