#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

namespace Gameplay {

// One piece of food. `Field` food is permanent and moves elsewhere when eaten; `Remains` are left by
// dead and boosting snakes and go back to a spare pool when eaten.
class Pellet {
 public:
  enum class PelletKind { Field = 0, Remains = 1 };

  PelletKind Kind = PelletKind::Field;
  Engine::Vector2 Position;
  Engine::Vector2 Scale{0.3f, 0.3f};
  Engine::Color Tint = Engine::Color::White();

 private:
  friend class PelletField;
  // The next pellet of the same grid cell: cells are intrusive lists, so a heap of remains in one
  // cell never makes the grid allocate.
  Pellet* nextInCell = nullptr;
};

}  // namespace Gameplay
