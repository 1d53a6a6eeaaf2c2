/*
 * Switches the card's picture and check badge to match the selection and keeps the "SelectRing"
 * child hidden either way; a missing picture leaves the current one showing.
 */
#include "UI/SettingsCardArt.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace UI {

void SettingsCardArt::SetSelected(bool selected) {
  const Engine::Sprite* wanted = selected ? onSprite : offSprite;
  if (auto* image = GetGameObject().GetComponent<Engine::Image>(); image && wanted && image->SpriteSource != wanted)
    image->SpriteSource = wanted;
  if (checkBadge) checkBadge->SetActive(selected);
  if (Engine::GameObject* ring = GetGameObject().FindChild("SelectRing")) ring->SetActive(false);
}

}  // namespace UI
