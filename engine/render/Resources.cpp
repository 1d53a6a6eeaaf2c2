/*
 * Keeps sprites in one name-keyed map that shares their ownership.
 */
#include "engine/render/Resources.h"

#include <map>

namespace Engine {
namespace {

std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& Registry() {
  static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
  return sprites;
}

}  // namespace

// A second sprite of the same name replaces the first, and pointers handed out earlier dangle
// unless something else owns the old sprite; clearing has the same effect.
void Resources::AddSprite(std::shared_ptr<Sprite> sprite) {
  if (!sprite) return;
  std::string name = sprite->Name();
  Registry()[std::move(name)] = std::move(sprite);
}

const Sprite* Resources::LoadSprite(std::string_view name) {
  const auto& sprites = Registry();
  const auto found = sprites.find(name);
  return found == sprites.end() ? nullptr : found->second.get();
}

void Resources::Clear() { Registry().clear(); }

}  // namespace Engine
