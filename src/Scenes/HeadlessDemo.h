#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace Core {
class MatchDirector;
}

namespace Scenes {

// A self-running arena for headless runs: keeps a handful of roaming snakes alive, and a player
// snake steered by a simple autopilot that wanders, turns away from walls and bodies ahead and
// boosts now and then; a dead player comes back after a short pause.
class HeadlessDemo : public Engine::Component {
 public:
  HeadlessDemo(Core::MatchDirector& director, int roamingSnakes);

  void Start() override;
  void Update() override;

  int Deaths() const { return deaths; }
  int PlayerScore() const;

 private:
  void KeepRoamersAlive();
  void SteerPlayer();
  void SpawnRoamer();
  bool DangerAhead(Engine::Vector2 from, float heading) const;

  Core::MatchDirector& director;
  int roamingSnakes;
  int deaths = 0;
  int lastCount = 0;
  float wanderTimer = 0.0f;
  float boostTimer = 0.0f;
  float deadSince = -1.0f;
};

}  // namespace Scenes
