/*
 * Looks up skin art by number or name, with null for no match, and tests a snake's near box
 * against the shared view box.
 */
#include "Gameplay/Arena.h"

#include <algorithm>

#include "Gameplay/SnakeActor.h"

namespace Gameplay {

const Engine::Sprite* Arena::FindBodySprite(int number) const {
  if (number <= 0 || number > static_cast<int>(BodySkins.size())) return nullptr;
  return BodySkins[static_cast<std::size_t>(number - 1)];
}

const Engine::Sprite* Arena::FindFlagSprite(std::string_view flagName) const {
  const auto found = std::find(FlagNames.begin(), FlagNames.end(), flagName);
  if (found == FlagNames.end()) return nullptr;
  const auto index = static_cast<std::size_t>(found - FlagNames.begin());
  // Names and sprites are matched by index, so a name past the end of `FlagSprites` gives null.
  return index < FlagSprites.size() ? FlagSprites[index] : nullptr;
}

bool Arena::IsOnScreen(const SnakeActor& s) {
  return s.NearMaxX >= SnakeActor::ViewMinX && s.NearMinX <= SnakeActor::ViewMaxX && s.NearMaxY >= SnakeActor::ViewMinY &&
         s.NearMinY <= SnakeActor::ViewMaxY;
}

}  // namespace Gameplay
