#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/ui/MeshGraphic.h"

namespace Engine {
class RectTransform;
}

namespace Gameplay {
class Arena;
}

namespace UI {

// A round map of the arena drawn as one code-built mesh: a dark disc with a light rim, a dot per
// snake at its head, the player's dot last so that it sits on top. The mesh is rebuilt
// `refreshRate` times a second of unscaled time rather than every frame; between rebuilds the
// engine draws the kept mesh. It is not a touch target.
class MinimapView : public Engine::MeshGraphic {
 public:
  // Builds the view object "Minimap" under `parent`, `size` canvas units square, centred on it.
  static MinimapView* Build(Engine::RectTransform& parent, const Gameplay::Arena* arena, float size = 130.0f);

  void Awake() override;
  void Update() override;

  // Where the world point `world` lands on a map centred at `centre` whose mapping radius is `radius`.
  static Engine::Vector2 MapPoint(Engine::Vector2 world, Engine::Vector2 centre, float radius);

  const Gameplay::Arena* arena = nullptr;
  Engine::Color backgroundColor{0.13f, 0.14f, 0.17f, 0.92f};
  Engine::Color borderColor{1.0f, 1.0f, 1.0f, 0.75f};
  Engine::Color otherSnakeTint{1.0f, 1.0f, 1.0f, 0.85f};
  Engine::Color playerOutlineColor{1.0f, 1.0f, 1.0f, 1.0f};
  float borderWidth = 2.0f;
  float otherDotRadius = 2.0f;
  float playerDotRadius = 4.5f;
  float refreshRate = 10.0f;

 protected:
  void PopulateMesh(Engine::VertexHelper& mesh) override;

 private:
  float refreshTimer = 0.0f;
};

}  // namespace UI
