#pragma once

#include "engine/core/Component.h"

namespace Engine {
class GameObject;
class Sprite;
}  // namespace Engine

namespace UI {

// The drawn look of a settings card: an "off" and an "on" picture and a check badge shown on the
// chosen card.
class SettingsCardArt : public Engine::Component {
 public:
  void SetSelected(bool selected);

  const Engine::Sprite* offSprite = nullptr;
  const Engine::Sprite* onSprite = nullptr;
  Engine::GameObject* checkBadge = nullptr;
};

}  // namespace UI
