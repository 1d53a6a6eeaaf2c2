#pragma once

#include <functional>
#include <vector>

#include "engine/core/Vector.h"

namespace Engine {
class Scene;
class SpriteRenderer;
}  // namespace Engine

namespace Utilities {

// World sprites handed out frame by frame. Each frame the owner calls `BeginFrame`, then `Acquire`
// once per sprite it draws (and sets every property it relies on, since a sprite may have drawn
// something else last frame), then `EndFrame`, which parks the sprites that were used last frame
// but not this one far outside the arena. Sprites are never disabled or destroyed, and new ones are
// made only when a frame needs more than any frame before it.
class SpriteRendererPool {
 public:
  // Builds one sprite object in the scene; every slot holds one such copy.
  using Template = std::function<Engine::SpriteRenderer*(Engine::Scene&)>;

  static constexpr Engine::Vector3 HiddenPosition{150.0f, 350.0f, 0.0f};

  // `initialCount` copies are made at once; it is clamped to the capacity, max(poolSize, 1).
  SpriteRendererPool(Engine::Scene& scene, Template spriteTemplate, int poolSize, int initialCount);
  // Two pools must never hand out the same sprites.
  SpriteRendererPool(const SpriteRendererPool&) = delete;
  SpriteRendererPool& operator=(const SpriteRendererPool&) = delete;
  SpriteRendererPool(SpriteRendererPool&&) = default;
  SpriteRendererPool& operator=(SpriteRendererPool&&) = default;

  void BeginFrame();
  Engine::SpriteRenderer* Acquire();
  void EndFrame();

  int Capacity() const { return initialSize; }
  int CreatedCount() const { return createdCount; }
  int UsedThisFrame() const { return usedThisFrame; }
  int UsedLastFrame() const { return usedLastFrame; }
  // Slot `index` (below `CreatedCount`).
  Engine::SpriteRenderer* Slot(int index) const { return renderers[static_cast<std::size_t>(index)]; }

 private:
  Engine::SpriteRenderer* MakeCopy();

  Engine::Scene* scene;
  Template spriteTemplate;
  std::vector<Engine::SpriteRenderer*> renderers;
  int initialSize;
  int usedThisFrame = 0;
  int createdCount = 0;
  int usedLastFrame = 0;
};

}  // namespace Utilities
