#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"

namespace Engine {

// Sprites that the game loads by name. The content generator registers them at start-up.
class Resources {
 public:
  static void AddSprite(std::shared_ptr<Sprite> sprite);
  // The sprite registered under `name`, or null.
  static const Sprite* LoadSprite(std::string_view name);
  static void Clear();
};

}  // namespace Engine
