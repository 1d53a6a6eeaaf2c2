#pragma once

#include <memory>
#include <vector>

namespace Engine {
class Sprite;
}

namespace Art {

// The skin page's own pieces, white so that the page tints them, drawn at two pixels per canvas
// unit so that their edges stay smooth on dense screens:
// - `Card`: a rounded card with a lighter rim, nine-sliced, sized for the world cards (corners of
//   0.2 world units, ten canvas units at the page's scale);
// - `Pill`: a capsule for the tabs, nine-sliced (its ends stay round whatever its length);
// - `Dot`: a disc for the page dots;
// - `Stage`: the backdrop laid over the whole view, clear in the middle and darkening towards the
//   edges, so that the floor shows under the cards and the page's edges fall into shadow.
class SkinPageArt {
 public:
  static constexpr int CardSize = 64;
  static constexpr float CardBorder = 24.0f;
  static constexpr float CardPixelsPerUnit = 120.0f;
  static constexpr int PillHeight = 96;
  static constexpr int PillWidth = 128;
  static constexpr int DotSize = 32;
  static constexpr int StageWidth = 320;
  static constexpr int StageHeight = 180;

  static const SkinPageArt& Get();

  const Engine::Sprite* Card = nullptr;
  const Engine::Sprite* Pill = nullptr;
  const Engine::Sprite* Dot = nullptr;
  const Engine::Sprite* Stage = nullptr;

 private:
  SkinPageArt();

  std::vector<std::shared_ptr<Engine::Sprite>> owned;
};

}  // namespace Art
