/*
 * Counts down a random 0.5 to 2 s and then switches, leaving the target heading untouched
 * meanwhile.
 */
#include "Gameplay/AI/DriftBehaviour.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Gameplay::AI {

void DriftBehaviour::Reset() {
  ResetBase();
  driftTimer = Engine::Random::Range(0.5f, 2.0f);
}

void DriftBehaviour::Tick() {
  driftTimer -= Engine::Time::DeltaTime();
  if (driftTimer < 0.0f) SwitchToRandomBehaviour();
}

}  // namespace Gameplay::AI
