/*
 * Flattens the scene's renderers into one sorted list of plain draw items. Each build starts from
 * an empty list, skips what would show nothing, copies the look and transform of the rest, then
 * sorts. Items keep raw pointers to sprites and text components, so they must not be used after
 * those are destroyed.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace Engine {

void DrawList::Build(const Scene& scene) {
  items.clear();
  const auto& renderers = scene.Renderers();
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    const Renderer* renderer = renderers[i];
    if (!renderer->IsActiveAndEnabled()) continue;
    DrawItem item;
    if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(renderer)) {
      // A fully transparent tint drops the sprite here, before its transform is read.
      if (!sprite->SpriteSource || sprite->Tint.a <= 0.0f) continue;
      item.SpriteSource = sprite->SpriteSource;
      item.Tint = sprite->Tint;
      item.DrawMode = sprite->DrawMode;
      item.Size = sprite->Size;
    } else if (const auto* text = dynamic_cast<const TextMesh*>(renderer)) {
      if (text->Text.empty()) continue;
      item.Text = text;
      item.Tint = text->Tint;
    } else {
      continue;
    }
    const Transform& t = renderer->GetTransform();
    item.Position = t.Position();
    item.Rotation = t.Rotation();
    const Vector3 scale = t.LossyScale();
    item.Scale = {scale.x, scale.y};
    item.SortingLayer = renderer->SortingLayer;
    item.SortingOrder = renderer->SortingOrder;
    // The index counts skipped renderers too, so it has gaps, but only its order matters.
    item.Sequence = i;
    items.push_back(item);
  }
  // std::sort is not stable, so without the sequence comparison items of equal layer and order
  // could swap places between frames.
  std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.SortingLayer != b.SortingLayer) return a.SortingLayer < b.SortingLayer;
    if (a.SortingOrder != b.SortingOrder) return a.SortingOrder < b.SortingOrder;
    return a.Sequence < b.Sequence;
  });
}

}  // namespace Engine
