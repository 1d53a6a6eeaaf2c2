#pragma once

#include "Gameplay/AI/DriftBehaviour.h"
#include "Gameplay/AI/HarvestBehaviour.h"
#include "Gameplay/AI/OrbitBehaviour.h"
#include "Gameplay/AI/PursuitBehaviour.h"
#include "Gameplay/AI/RoamBehaviour.h"
#include "Gameplay/AI/WeaveBehaviour.h"

namespace Gameplay::AI {

// One behaviour of each kind per snake, reused whenever the snake starts a new one, so switching
// behaviours never allocates. `New...` sets the pooled object back to its start state and returns
// it; installing it is the caller's step.
class BehaviourPool {
 public:
  explicit BehaviourPool(SnakeActor& snake);

  RoamBehaviour& NewRoam();
  PursuitBehaviour& NewPursuit();
  PursuitBehaviour& NewPursuit(SnakeActor& chase, float seconds);
  DriftBehaviour& NewDrift();
  WeaveBehaviour& NewWeave();
  OrbitBehaviour& NewOrbit();
  HarvestBehaviour& NewHarvest(HarvestBehaviour::PelletTrail& trail, bool reverse);
  // The successor of a snake without a brain: roam, pursuit (three chances in seven), drift, weave
  // or orbit.
  BotBehaviour& NewRandom();
  // Drops the links any behaviour holds to a snake that is leaving the arena.
  void Forget(const SnakeActor& gone) { pursuit.Forget(gone); }

 private:
  SnakeActor& snake;
  RoamBehaviour roam;
  PursuitBehaviour pursuit;
  DriftBehaviour drift;
  WeaveBehaviour weave;
  OrbitBehaviour orbit;
  HarvestBehaviour harvest;
};

}  // namespace Gameplay::AI
