/*
 * Holds a snake's behaviour objects and hands one out on request, reset in place and bound to the
 * owner given at construction. Because there is one object per kind, asking for a kind again
 * restarts the object handed out before.
 */
#include "Gameplay/AI/BehaviourPool.h"

#include "engine/core/Random.h"

namespace Gameplay::AI {

BehaviourPool::BehaviourPool(SnakeActor& owner)
    : snake(owner), roam(owner), pursuit(owner), drift(owner), weave(owner), orbit(owner), harvest(owner) {}

RoamBehaviour& BehaviourPool::NewRoam() {
  roam.Reset();
  return roam;
}

PursuitBehaviour& BehaviourPool::NewPursuit() {
  pursuit.Reset();
  return pursuit;
}

PursuitBehaviour& BehaviourPool::NewPursuit(SnakeActor& chase, float seconds) {
  pursuit.Reset(chase, seconds);
  return pursuit;
}

DriftBehaviour& BehaviourPool::NewDrift() {
  drift.Reset();
  return drift;
}

WeaveBehaviour& BehaviourPool::NewWeave() {
  weave.Reset();
  return weave;
}

OrbitBehaviour& BehaviourPool::NewOrbit() {
  orbit.Reset();
  return orbit;
}

HarvestBehaviour& BehaviourPool::NewHarvest(HarvestBehaviour::PelletTrail& trail, bool reverse) {
  harvest.Reset(trail, reverse);
  return harvest;
}

BotBehaviour& BehaviourPool::NewRandom() {
  // The upper bound is exclusive, so 0 to 6 come up; 1, 5 and 6 have no case and fall to pursuit.
  // Harvest is not in the draw because it needs a trail.
  switch (Engine::Random::Range(0, 7)) {
    case 0: return NewRoam();
    case 2: return NewDrift();
    case 3: return NewWeave();
    case 4: return NewOrbit();
    default: return NewPursuit();
  }
}

}  // namespace Gameplay::AI
