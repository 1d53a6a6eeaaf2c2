/*
 * Picks a random heading whenever the burst timer runs out and switches when the state timer does.
 * The first change comes after 0.4 to 0.7 s, later ones after 1 to 1.7 s.
 */
#include "Gameplay/AI/RoamBehaviour.h"

#include "Gameplay/SnakeActor.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Gameplay::AI {

using Engine::Random;

void RoamBehaviour::Reset() {
  ResetBase();
  stateTimer = Random::Range(3.0f, 6.0f);
  burstTimer = Random::Range(0.4f, 0.7f);
}

void RoamBehaviour::Tick() {
  const float dt = Engine::Time::DeltaTime();
  burstTimer -= dt;
  if (burstTimer <= 0.0f) {
    actor->TargetHeading = Random::Range(0.0f, 360.0f);
    burstTimer = Random::Range(1.0f, 1.7f);
  }
  stateTimer -= dt;
  if (stateTimer <= 0.0f) SwitchToRandomBehaviour();
}

// Restarting the timer gives a swerve at least 0.4 s before a random heading replaces it.
void RoamBehaviour::OnAvoid(SnakeActor&) { burstTimer = Random::Range(0.4f, 1.0f); }

}  // namespace Gameplay::AI
