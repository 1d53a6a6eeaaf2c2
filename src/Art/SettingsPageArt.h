#pragma once

#include <memory>
#include <vector>

namespace Engine {
class Sprite;
}

namespace Art {

// The settings page's cards: a rounded card in its chosen and its unchosen look (nine-sliced, so
// one picture serves every card size), and the round check badge pinned to the chosen card.
class SettingsPageArt {
 public:
  static constexpr int CardSize = 64;
  static constexpr float CardBorder = 24.0f;
  static constexpr int BadgeSize = 64;

  static const SettingsPageArt& Get();

  const Engine::Sprite* CardOff = nullptr;
  const Engine::Sprite* CardOn = nullptr;
  const Engine::Sprite* Badge = nullptr;

 private:
  SettingsPageArt();

  std::vector<std::shared_ptr<Engine::Sprite>> owned;
};

}  // namespace Art
