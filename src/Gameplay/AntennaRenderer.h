#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "Utilities/SpriteRendererPool.h"

namespace Engine {
class Sprite;
}

namespace Gameplay {

class SnakeActor;

// Draws the antenna stalks of all snakes from two sprite pools: 12 stalk pieces along each rope,
// then an ornament or the skin's flag at its tip, above every body and head. The scene sets the
// templates and the ornament images before the first frame; the director calls `BeginFrame`,
// `DrawFor` for each snake it wants drawn, and `EndFrame` once a frame.
class AntennaRenderer : public Engine::Component {
 public:
  static constexpr int FlagSortingOrder = 31000;
  static constexpr int StalkPoolSize = 300;
  static constexpr int StalkPoolInitial = 100;
  static constexpr int TipPoolSize = 30;
  static constexpr int TipPoolInitial = 10;

  // Set in the scene. Stalk copies keep the template's sprite; tip copies get one set per draw.
  Utilities::SpriteRendererPool::Template stalkTemplate;
  Utilities::SpriteRendererPool::Template tipTemplate;
  // Ornament images by `AntennaIndex`: entries 1..18 are drawn, entry 0 never is.
  std::vector<const Engine::Sprite*> antennaSprites;
  float tipScale = 4.5f;
  float tipLighten = 0.6f;
  Engine::Color flagStalkColor{59.0f / 255.0f, 184.0f / 255.0f, 208.0f / 255.0f, 1.0f};
  float flagSize = 0.95f;

  void Start() override;

  void BeginFrame();
  void DrawFor(const SnakeActor* snake);
  void EndFrame();

  // Null until `Start` has made them (and when a template is missing).
  Utilities::SpriteRendererPool* StalkPool() const { return stalkPool.get(); }
  Utilities::SpriteRendererPool* TipPool() const { return tipPool.get(); }

 private:
  void DrawFlagTip(const SnakeActor& snake);

  std::unique_ptr<Utilities::SpriteRendererPool> stalkPool;
  std::unique_ptr<Utilities::SpriteRendererPool> tipPool;
};

}  // namespace Gameplay
