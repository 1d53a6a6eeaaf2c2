/*
 * Turns the target heading by 70 degrees at random intervals, each time the other way.
 */
#include "Gameplay/AI/WeaveBehaviour.h"

#include "Gameplay/SnakeActor.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Gameplay::AI {

using Engine::Random;

void WeaveBehaviour::Reset() {
  ResetBase();
  stateTimer = Random::Range(3.0f, 6.0f);
  turnSign = Random::Range(0, 2) == 0 ? 1.0f : -1.0f;
  burstTimer = 0.0f;
}

void WeaveBehaviour::Tick() {
  const float dt = Engine::Time::DeltaTime();
  burstTimer -= dt;
  if (burstTimer < 0.0f) {
    burstTimer = Random::Range(0.4f, 1.0f);
    // The step is relative: from 10 degrees with a positive sign it goes to 80, then back to 10.
    actor->TargetHeading += turnSign * 70.0f;
    turnSign = -turnSign;
  }
  stateTimer -= dt;
  if (stateTimer < 0.0f) SwitchToRandomBehaviour();
}

}  // namespace Gameplay::AI
