#pragma once

#include <vector>

#include "Gameplay/GameState.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/render/Sprite.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace UI {

class LeaderboardPanel;

// Keeps the leaderboard clear of the menu page that is open. On the leaderboard's corner object
// (its pivot the list's top-right corner): while the state is one of `pages`, the object is scaled
// about that corner, at most to full size and at least to `minScale`, so that the list (its
// background) stays `gap` away from every shown control and title of the page; in any other state
// it is at full size. A title or caption counts with the width its text takes, not its box; the
// page's backdrops, masks and touch surfaces, which span the screen, do not count.
class LeaderboardFit : public Engine::Component {
 public:
  struct Page {
    Gameplay::GameState state;
    Engine::GameObject* root;
  };

  void Awake() override;
  void LateUpdate() override;

  // The parts of `page` the leaderboard keeps clear of, in canvas units.
  static void Obstacles(const Engine::GameObject& page, std::vector<Engine::Rect>& out);
  // The list's rectangle in canvas units as it is drawn now.
  Engine::Rect ListRect() const;

  LeaderboardPanel* panel = nullptr;
  std::vector<Page> pages;
  float minScale = 0.5f;
  float gap = 8.0f;

 private:
  float ScaleFor(const Engine::GameObject& page);

  Engine::RectTransform* corner = nullptr;
  std::vector<Engine::Rect> obstacles;
};

}  // namespace UI
