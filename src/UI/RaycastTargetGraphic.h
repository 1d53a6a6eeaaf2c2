#pragma once

#include "engine/ui/Graphic.h"

namespace UI {

// An invisible touch area: a graphic that draws nothing but still catches pointers over its
// rectangle (a larger target around a small link, a shield over part of the screen).
class RaycastTargetGraphic : public Engine::Graphic {
 public:
  void BuildMesh(Engine::VertexHelper&, const Engine::Rect&) override {}
  void AddToDrawList(Engine::UiDrawList&, const Engine::UiDrawState&, Engine::VertexHelper&) override {}
};

}  // namespace UI
