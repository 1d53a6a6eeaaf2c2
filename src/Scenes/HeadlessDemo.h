#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace Core {
class MatchDirector;
}

namespace Gameplay {
class SnakeActor;
}

namespace Scenes {

// Runs the arena by itself for headless runs and reports on it. The bot population lives as behind
// the menu; with the autopilot a player snake joins, steered by a simple pilot that wanders, turns
// away from walls and bodies ahead and boosts now and then, and comes back after each death.
class HeadlessDemo : public Engine::Component {
 public:
  struct Deaths {
    int Wall = 0;
    int Bot = 0;
    int Player = 0;
    int Total() const { return Wall + Bot + Player; }
  };

  HeadlessDemo(Core::MatchDirector& director, bool autopilot);

  void Start() override;
  void Update() override;

  // Deaths since the last call, by cause, and clears the count.
  Deaths TakeDeaths();
  // One line on the arena: bots, deaths by cause, the top three and the share of each behaviour.
  std::string Report();

 private:
  void CountRemovals();
  void SteerPlayer();
  bool DangerAhead(Engine::Vector2 from, float heading) const;

  Core::MatchDirector& director;
  bool autopilot;
  Deaths deaths;
  std::vector<Gameplay::SnakeActor*> lastFrame;
  float wanderTimer = 0.0f;
  float wantedHeading = 0.0f;
  float boostTimer = 0.0f;
  float deadSince = -1.0f;
};

}  // namespace Scenes
