#include "Utilities/SpriteRendererPool.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Utilities {

SpriteRendererPool::SpriteRendererPool(Engine::Scene& owner, Template factory, int poolSize, int initialCount)
    : scene(&owner), spriteTemplate(std::move(factory)), initialSize(std::max(poolSize, 1)) {
  renderers.resize(static_cast<std::size_t>(initialSize), nullptr);
  const int made = std::clamp(initialCount, 0, initialSize);
  for (; createdCount < made; ++createdCount) renderers[static_cast<std::size_t>(createdCount)] = MakeCopy();
}

Engine::SpriteRenderer* SpriteRendererPool::MakeCopy() {
  Engine::SpriteRenderer* copy = spriteTemplate(*scene);
  // A copy that is never handed out must not show at the place the template left it.
  copy->GetTransform().SetPosition(HiddenPosition);
  return copy;
}

void SpriteRendererPool::BeginFrame() {
  usedLastFrame = usedThisFrame;
  usedThisFrame = 0;
}

Engine::SpriteRenderer* SpriteRendererPool::Acquire() {
  if (usedThisFrame >= createdCount) {
    createdCount += 1;
    // The slot array always keeps one free slot beyond the copies made.
    if (createdCount >= initialSize) {
      initialSize *= 2;
      renderers.resize(static_cast<std::size_t>(initialSize), nullptr);
    }
    renderers[static_cast<std::size_t>(usedThisFrame)] = MakeCopy();
  }
  return renderers[static_cast<std::size_t>(usedThisFrame++)];
}

void SpriteRendererPool::EndFrame() {
  for (int i = usedThisFrame; i < usedLastFrame; ++i) {
    renderers[static_cast<std::size_t>(i)]->GetTransform().SetPosition(HiddenPosition);
  }
}

}  // namespace Utilities
