/*
 * Draws each visible snake's antenna as a chain of stalk sprites along its rope, with an ornament
 * or a flag at the tip. Sprites come from two shared pools, so a frame has to run BeginFrame, then
 * DrawFor for each snake, then EndFrame. Sorting orders rise along the stalk, and the tip lies on
 * top.
 */
#include "Gameplay/AntennaRenderer.h"

#include <algorithm>

#include "Gameplay/SnakeActor.h"
#include "Utilities/RenderQuality.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Gameplay {
namespace {

using Engine::Color;
using Engine::Mathf;

constexpr float StalkBrighten = 0.15f;
constexpr float PieceLength = 0.12f;
constexpr float PieceThickness = 0.16f;
constexpr float FlagPieceLength = 1.3f;
constexpr float FlagPieceThickness = 0.85f;
constexpr float FlagSideFactor = 0.5f;
// Stalk pieces use the orders from FlagSortingOrder up to one below this.
constexpr int OrnamentSortingOrder = AntennaRenderer::FlagSortingOrder + AntennaRope::StalkPieces;
constexpr int FlagTipSortingOrder = OrnamentSortingOrder + 1;

// Sets every placement property each time, since a pooled sprite may still carry another snake's
// values.
void Place(Engine::SpriteRenderer& sprite, Engine::Vector2 at, float rotation, Engine::Vector3 scale, Color tint, int order) {
  Engine::Transform& transform = sprite.GetTransform();
  transform.SetPosition({at.x, at.y, 0.0f});
  transform.SetRotation(rotation);
  transform.SetLocalScale(scale);
  sprite.Tint = tint;
  sprite.SortingOrder = order;
}

// A flag's stalk colour overrides the snake's own. Otherwise the first pattern shade is used, or
// the accent colour if there is none; in high quality each channel is raised by 0.15 and capped,
// so 0.95 becomes 1.
Color StalkColor(const SnakeActor& snake, Color flagStalk) {
  if (snake.FlagSprite) return flagStalk;
  const Color base = snake.PatternShadeColors.empty() ? snake.AccentColor : snake.PatternShadeColors.front();
  if (!Utilities::RenderQuality::IsHighQuality()) return base;
  return {Mathf::Clamp01(base.r + StalkBrighten), Mathf::Clamp01(base.g + StalkBrighten), Mathf::Clamp01(base.b + StalkBrighten),
          base.a};
}

}  // namespace

void AntennaRenderer::Start() {
  // Both pools are created or neither is, which lets the other methods test stalkPool alone before
  // using tipPool.
  if (!stalkTemplate || !tipTemplate) return;
  stalkPool = std::make_unique<Utilities::SpriteRendererPool>(GetScene(), stalkTemplate, StalkPoolSize, StalkPoolInitial);
  tipPool = std::make_unique<Utilities::SpriteRendererPool>(GetScene(), tipTemplate, TipPoolSize, TipPoolInitial);
}

void AntennaRenderer::BeginFrame() {
  if (!stalkPool) return;
  stalkPool->BeginFrame();
  tipPool->BeginFrame();
}

void AntennaRenderer::EndFrame() {
  if (!stalkPool) return;
  stalkPool->EndFrame();
  tipPool->EndFrame();
}

void AntennaRenderer::DrawFor(const SnakeActor* snake) {
  if (!stalkPool || !snake || !snake->AntennaVisible) return;
  const bool hasFlag = snake->FlagSprite != nullptr;
  // An index of zero or less means no ornament, but a flag still needs its stalk.
  if (snake->AntennaIndex <= 0 && !hasFlag) return;

  const float s = snake->Scale;
  const Color stalk = StalkColor(*snake, flagStalkColor);
  // Under a flag the pieces are longer and thinner: at scale 2 they measure 0.312 by 0.272 instead
  // of 0.24 by 0.32.
  const Engine::Vector3 pieceScale = hasFlag ? Engine::Vector3{PieceLength * s * FlagPieceLength, PieceThickness * s * FlagPieceThickness, 1.0f}
                                             : Engine::Vector3{PieceLength * s, PieceThickness * s, 1.0f};
  const AntennaRope& rope = snake->antennaRope;
  for (int i = 0; i < AntennaRope::StalkPieces; ++i) {
    Place(*stalkPool->Acquire(), rope.Points[static_cast<std::size_t>(i)], rope.PieceAngle(i), pieceScale, stalk, FlagSortingOrder + i);
  }

  if (hasFlag) {
    DrawFlagTip(*snake);
    // A flag takes the ornament's place, so the snake's AntennaIndex is ignored here.
    return;
  }
  // Ornament images the scene did not provide are left out rather than drawn blank.
  const auto index = static_cast<std::size_t>(snake->AntennaIndex);
  // The index is at least 1 by now, so the unsigned conversion cannot wrap. Checking before
  // Acquire avoids taking a tip sprite that would not be given its image.
  if (index >= antennaSprites.size() || !antennaSprites[index]) return;
  const float size = PieceThickness * s * tipScale;
  Engine::SpriteRenderer& tip = *tipPool->Acquire();
  // The ornament takes the stalk colour, lightened towards white by tipLighten.
  Place(tip, rope.Tip(), 0.0f, {size, size, size}, Color::Lerp(stalk, Color::White(), tipLighten), OrnamentSortingOrder);
  tip.SpriteSource = antennaSprites[index];
}

void AntennaRenderer::DrawFlagTip(const SnakeActor& snake) {
  const Engine::Vector2 imageSize = snake.FlagSprite->Size();
  const float longer = std::max(imageSize.x, imageSize.y);
  // Guards the division below against an image without size.
  if (longer <= 0.0f) return;
  // Dividing by the longer side gives all flags the same extent and keeps their proportions: a 2
  // by 1 image at snake scale 1 comes out flagSize / 2 wide and flagSize / 4 high.
  const float size = flagSize * FlagSideFactor * snake.Scale / longer;
  Engine::SpriteRenderer& tip = *tipPool->Acquire();
  Place(tip, snake.antennaRope.Tip(), 0.0f, {size, size, size}, Color::White(), FlagTipSortingOrder);
  tip.SpriteSource = snake.FlagSprite;
}

}  // namespace Gameplay
