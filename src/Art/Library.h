#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Art/BasicShapes.h"
#include "Art/ThemeArt.h"

namespace Engine {
class Sprite;
}

namespace Art {

// Every generated image of the game, made once on first use and kept for the whole run: the basic
// round shapes, the 70 flags, the 115 body patterns, the 18 antenna ornaments and the arena floor
// themes. All sprites are also registered with the engine's resources under their names (see the
// generators). The lists have the shapes the scene's components take: flag names and sprites side
// by side for the match director, body pattern n at n - 1, and ornament n at n with entry 0 empty
// (an antenna index of 0 means no ornament).
class Library {
 public:
  static const Library& Get();

  const BasicShapes* Shapes = nullptr;
  std::vector<std::string> FlagNames;
  std::vector<const Engine::Sprite*> FlagSprites;
  std::vector<const Engine::Sprite*> BodySkins;
  std::vector<const Engine::Sprite*> AntennaSprites;
  std::vector<std::string> OrnamentShapes;
  std::vector<ThemeArt::Theme> Themes;
  std::vector<const Engine::Sprite*> ThemeSprites;
  // Wall-clock time the first `Get` spent generating, the basic shapes included.
  double GenerationMilliseconds = 0.0;

 private:
  Library();

  std::vector<std::shared_ptr<Engine::Sprite>> owned;
};

}  // namespace Art
