#pragma once

#include "engine/core/Component.h"

namespace Engine {

// Anything drawn in the world. The draw list sorts by layer, then order, then creation.
class Renderer : public Component {
 public:
  int SortingLayer = 0;
  int SortingOrder = 0;
};

}  // namespace Engine
