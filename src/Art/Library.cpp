/*
 * Fills the one shared library of generated art on the first request, drawing on worker threads
 * and collecting on the calling thread. Results are taken in a fixed order (flags, patterns,
 * ornaments, themes), so list and registration order do not depend on which worker finishes first.
 */
#include "Art/Library.h"

#include <chrono>
#include <future>

#include "Art/BodyPatternArt.h"
#include "Art/FlagArt.h"
#include "Art/OrnamentArt.h"
#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"

namespace Art {

const Library& Library::Get() {
  static const Library library;
  return library;
}

Library::Library() {
  const auto start = std::chrono::steady_clock::now();
  Shapes = &BasicShapes::Get();
  // The generators share nothing, so they run side by side; the body patterns, the largest part,
  // are split in three, and each floor theme is painted on its own. Registration stays on this thread.
  constexpr int patternsPerPart = (BodyPatternArt::Count + 2) / 3;
  auto flags = std::async(std::launch::async, FlagArt::Generate);
  auto ornaments = std::async(std::launch::async, OrnamentArt::Generate);
  std::vector<std::future<ThemeArt::Theme>> themes;
  for (int index = 0; index < ThemeArt::Count; ++index) {
    themes.push_back(std::async(std::launch::async, [index] { return ThemeArt::Generate(index); }));
  }
  std::vector<std::future<std::vector<std::shared_ptr<Engine::Sprite>>>> patternParts;
  // With 115 patterns each part takes 39, so the calls get (1, 39), (40, 78) and (79, 117); the
  // final bound passes Count.
  for (int first = 1; first <= BodyPatternArt::Count; first += patternsPerPart) {
    patternParts.push_back(std::async(std::launch::async, BodyPatternArt::Generate, first, first + patternsPerPart - 1));
  }

  // `owned` holds a reference to each sprite, which keeps the raw pointers in the public lists
  // valid.
  auto keep = [this](std::shared_ptr<Engine::Sprite> sprite) {
    Engine::Resources::AddSprite(sprite);
    owned.push_back(sprite);
    return sprite.get();
  };
  for (FlagArt::Flag& flag : flags.get()) {
    FlagNames.push_back(flag.Name);
    FlagSprites.push_back(keep(std::move(flag.Sprite)));
  }
  for (auto& part : patternParts) {
    for (auto& pattern : part.get()) BodySkins.push_back(keep(std::move(pattern)));
  }
  // Only the sprites get the empty entry: ornament n has its sprite at n but its shape at n - 1.
  AntennaSprites.push_back(nullptr);
  for (OrnamentArt::Ornament& ornament : ornaments.get()) {
    OrnamentShapes.push_back(ornament.Shape);
    AntennaSprites.push_back(keep(std::move(ornament.Sprite)));
  }
  for (auto& theme : themes) Themes.push_back(theme.get());
  for (const ThemeArt::Theme& theme : Themes) ThemeSprites.push_back(keep(theme.Floor));
  GenerationMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace Art
