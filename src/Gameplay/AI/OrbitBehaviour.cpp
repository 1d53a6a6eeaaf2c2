/*
 * Keeps adding to the target heading at a random turn rate, redrawing the rate and flipping the
 * direction each burst. At 300 degrees per second a burst of 0.5 s turns it by 150 degrees.
 */
#include "Gameplay/AI/OrbitBehaviour.h"

#include "Gameplay/SnakeActor.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Gameplay::AI {

using Engine::Random;

void OrbitBehaviour::Reset() {
  ResetBase();
  stateTimer = Random::Range(3.0f, 6.0f);
  turnSign = Random::Range(0, 2) == 0 ? 1.0f : -1.0f;
  // The first tick with time elapsed therefore starts a burst, which replaces the zero turn speed.
  burstTimer = 0.0f;
  turnSpeed = 0.0f;
}

void OrbitBehaviour::Tick() {
  const float dt = Engine::Time::DeltaTime();
  burstTimer -= dt;
  if (burstTimer < 0.0f) {
    burstTimer = Random::Range(0.4f, 1.2f);
    turnSpeed = static_cast<float>(Random::Range(100, 400));
    turnSign = -turnSign;
  }
  actor->TargetHeading += turnSpeed * turnSign * dt;
  stateTimer -= dt;
  if (stateTimer < 0.0f) SwitchToRandomBehaviour();
}

}  // namespace Gameplay::AI
