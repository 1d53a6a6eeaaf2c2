#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "Utilities/SpriteRendererPool.h"

namespace Engine {
class Scene;
class Sprite;
}  // namespace Engine

namespace Gameplay {

class SnakeActor;

// Makes boosting snakes glow: a pulsing halo along the drawn body, a flickering glow on the head
// and a stream of sparks from the tail end that drift, shrink and fade. One per match director,
// which calls `BeginFrame`, `DrawFor` for each snake and `EndFrame` once a frame, after all snakes
// moved. Everything it draws comes from two pools of one soft round glow sprite (white, fading to
// nothing at its rim, one world unit across). Both pools make their copies when the renderer is
// built (every spark the list can hold, and glows for a few boosting snakes on screen), and the
// spark list and the per-snake bookkeeping are sized up front, so boosting allocates nothing; only
// a crowd needing more than 200 glows at once grows the glow pool.
class BoostEffectRenderer {
 public:
  static constexpr int GlowSortingOrder = 600;
  static constexpr int SparkSortingOrder = 650;
  static constexpr float SparksPerSecond = 55.0f;
  static constexpr int MaxSparks = 400;
  static constexpr int GlowPoolSize = 200;

  struct Spark {
    Engine::Vector2 Position;
    Engine::Vector2 Velocity;
    float Age = 0.0f;
    float Life = 0.0f;
    float Size = 0.0f;
    Engine::Color Color;
  };

  // `glow` must outlive the renderer. `sortingLayer` is the layer of the snakes' bodies: the glows
  // sit under the bodies and above their shadows and the food.
  BoostEffectRenderer(Engine::Scene& scene, const Engine::Sprite* glow, int sortingLayer);
  BoostEffectRenderer(const BoostEffectRenderer&) = delete;
  BoostEffectRenderer& operator=(const BoostEffectRenderer&) = delete;

  void BeginFrame();
  void DrawFor(const SnakeActor* snake);
  void EndFrame();

  const std::vector<Spark>& Sparks() const { return sparks; }
  // Sparks owed to a snake and not yet emitted; 0 for a snake that is not boosting.
  float EmitCarry(int snakeId) const;
  const Utilities::SpriteRendererPool& GlowPool() const { return glowPool; }
  const Utilities::SpriteRendererPool& SparkPool() const { return sparkPool; }

 private:
  struct Carry {
    int SnakeId;
    float Owed;
  };

  // Index of the snake's entry in `emitCarry`, or -1.
  int CarryIndex(int snakeId) const;
  bool BoostedThisFrame(int snakeId) const;
  // Adds sparks at `from` while at least one whole spark is owed and the list has room. `push`
  // scales the speed along `direction` (the square root of the snake's thickness).
  void EmitSparks(Engine::Vector2 from, Engine::Vector2 direction, float halfScale, float push, Engine::Color tint,
                  float& carry);

  Utilities::SpriteRendererPool glowPool;
  Utilities::SpriteRendererPool sparkPool;
  std::vector<Spark> sparks;
  std::vector<Carry> emitCarry;
  std::vector<int> boostingThisFrame;
};

}  // namespace Gameplay
