/*
 * Carries out the handover between behaviours: the old one cleans up, a brain or the plain random
 * draw picks the successor, and that becomes the snake's active behaviour.
 */
#include "Gameplay/AI/BotBehaviour.h"

#include "Gameplay/AI/BehaviourPool.h"
#include "Gameplay/AI/BotBrain.h"
#include "Gameplay/SnakeActor.h"
#include "engine/core/Random.h"

namespace Gameplay::AI {

void BotBehaviour::ResetBase() {
  HarvestCooldown = -1.0f;
  IsHarvesting = false;
}

BotBehaviour* BotBehaviour::SwitchToRandomBehaviour() {
  // Must run before the pick, which may reset this same object.
  OnExit();
  BotBehaviour& next = actor->Brain ? actor->Brain->NextBehaviour() : actor->Behaviours().NewRandom();
  actor->ActiveBehaviour = &next;
  return &next;
}

void BotBehaviour::SwitchWithCooldown() {
  BotBehaviour* next = SwitchToRandomBehaviour();
  // Set after the switch, since the successor's reset puts the cooldown back to -1.
  next->HarvestCooldown = Engine::Random::Range(1.5f, 2.5f);
}

}  // namespace Gameplay::AI
