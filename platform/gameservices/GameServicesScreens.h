#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "platform/gameservices/DesktopGameServices.h"

namespace Engine {
class GameObject;
class Scene;
class Text;
}  // namespace Engine

namespace Platform {

// The desktop game service's own screens, drawn over the game: the achievements (name,
// description, locked or the unlock date) and the leaderboards (best entries, the player's rank).
// It opens the screen the service was asked for, on the main thread, and closes with its button.
class GameServicesScreens : public Engine::Component {
 public:
  static GameServicesScreens* Install(Engine::Scene& scene, std::shared_ptr<DesktopGameServices> service);

  std::shared_ptr<DesktopGameServices> service;

  void Update() override;
  void Open(DesktopGameServices::Screen screen);
  void Close();
  DesktopGameServices::Screen Showing() const { return showing; }

 private:
  void Build();
  void ShowAchievements();
  void ShowLeaderboards();

  Engine::GameObject* root = nullptr;
  Engine::GameObject* achievementsPage = nullptr;
  Engine::GameObject* leaderboardsPage = nullptr;
  Engine::Text* title = nullptr;
  struct AchievementRow {
    Engine::Text* name;
    Engine::Text* description;
    Engine::Text* status;
  };
  std::vector<AchievementRow> achievementRows;
  std::vector<Engine::Text*> boardTitles;
  std::vector<std::vector<Engine::Text*>> boardLines;
  std::vector<Engine::Text*> boardRanks;
  DesktopGameServices::Screen showing = DesktopGameServices::Screen::None;
};

}  // namespace Platform
