#pragma once

#include <memory>
#include <vector>

namespace Engine {
class Sprite;
}

namespace Art {

// The symbols on the interface's buttons: white glyphs on a transparent square, anti-aliased, drawn
// at twice the size they take on a 1x screen so they stay sharp at 2x. Buttons tint them. Generated
// once and registered with the engine's resources under their names.
struct Icons {
  static constexpr int Size = 128;

  const Engine::Sprite* Rotate = nullptr;
  const Engine::Sprite* Achievements = nullptr;
  const Engine::Sprite* HighScores = nullptr;
  const Engine::Sprite* Settings = nullptr;
  const Engine::Sprite* Skins = nullptr;
  const Engine::Sprite* Themes = nullptr;
  const Engine::Sprite* Controls = nullptr;
  const Engine::Sprite* Close = nullptr;
  const Engine::Sprite* Back = nullptr;
  const Engine::Sprite* ArrowLeft = nullptr;
  const Engine::Sprite* ArrowRight = nullptr;
  const Engine::Sprite* Check = nullptr;
  // The settings page: the steering and screen cards, the stick-side switch, privacy options.
  const Engine::Sprite* Swipe = nullptr;
  const Engine::Sprite* Classic = nullptr;
  const Engine::Sprite* Portrait = nullptr;
  const Engine::Sprite* Landscape = nullptr;
  const Engine::Sprite* SwapSides = nullptr;
  const Engine::Sprite* Privacy = nullptr;
  const Engine::Sprite* Rate = nullptr;

  // Every icon, in the order above.
  std::vector<const Engine::Sprite*> All() const;

  // Draws the icons on the first call; later calls return the same sprites.
  static const Icons& Get();

 private:
  std::vector<std::shared_ptr<Engine::Sprite>> owned;
};

}  // namespace Art
