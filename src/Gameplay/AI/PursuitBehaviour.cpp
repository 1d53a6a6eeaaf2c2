/*
 * Runs two kinds of chase through one Tick: a free one that searches again for the nearest target
 * at intervals, and a grudge bound to one snake. Both ask for boost every frame and steer at a
 * point ahead of the target's head until time is up. Targets are plain pointers into the arena's
 * snakes, so Forget must be called when a snake leaves.
 */
#include "Gameplay/AI/PursuitBehaviour.h"

#include <cmath>
#include <limits>

#include "Gameplay/Arena.h"
#include "Gameplay/AI/BotBrain.h"
#include "Gameplay/SnakeActor.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Gameplay::AI {

using Engine::Vector2;

// Scales the squared distance: a player 4 units away counts as 8.8 and beats a bot 3 units away,
// which counts as 9.
constexpr float PlayerPreference = 0.55f;

void PursuitBehaviour::Reset() {
  ResetBase();
  stateTimer = Engine::Random::Range(3.0f, 6.0f);
  // About 15 percent of free chases are stubborn.
  pursuitTimer = Engine::Random::Value() > 0.85f;
  isGrudge = false;
  forcedTarget = nullptr;
  target = nullptr;
  retargetTimer = 0.0f;
}

void PursuitBehaviour::Reset(SnakeActor& chase, float seconds) {
  ResetBase();
  // Kept apart from forcedTarget so that a grudge whose target was forgotten ends instead of
  // turning into a free search.
  isGrudge = true;
  forcedTarget = &chase;
  stateTimer = seconds;
  pursuitTimer = true;
  target = nullptr;
  retargetTimer = 0.0f;
}

void PursuitBehaviour::Tick() {
  const float dt = Engine::Time::DeltaTime();
  actor->TryBoost();
  if (isGrudge) {
    if (!forcedTarget || forcedTarget->IsDead) {
      actor->IsBoosting = false;
      SwitchToRandomBehaviour();
      return;
    }
    target = forcedTarget;
  } else {
    retargetTimer -= dt;
    if (retargetTimer <= 0.0f || !target || target->IsDead) {
      // Without a brain the timer stays at zero, so the search runs every frame.
      retargetTimer = actor->Brain ? actor->Brain->RetargetSeconds() : 0.0f;
      target = FindNearest();
    }
  }
  if (target) {
    // Two snakes of scale 1 give a lead of 0.7 units; bigger snakes are led by more.
    const float lead = std::fabs(0.25f * (target->Scale + actor->Scale)) + 0.2f;
    actor->SteerTowards(target->HeadPosition + target->ForwardVector() * lead, 1.0f);
  }
  stateTimer -= dt;
  if (stateTimer <= 0.0f) {
    actor->IsBoosting = false;
    SwitchToRandomBehaviour();
  }
}

SnakeActor* PursuitBehaviour::FindNearest() const {
  if (!actor->arena) return nullptr;
  SnakeActor* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (SnakeActor* other : actor->arena->Snakes) {
    if (other == actor || other->IsDead) continue;
    float d = Vector2::SqrDistance(other->HeadPosition, actor->HeadPosition);
    // Bots prefer the player: they take it over a bot up to about 1.35 times nearer.
    if (other->IsPlayer && actor->Brain) d *= PlayerPreference;
    if (d < best) {
      best = d;
      nearest = other;
    }
  }
  return nearest;
}

void PursuitBehaviour::OnAvoid(SnakeActor& other) {
  // Grudges are stubborn too, so for them only swerves from a player get past this line.
  if (pursuitTimer && !other.IsPlayer) return;
  // A grudge is started by swerving from its target's body, so swerves from the target keep it going.
  if (isGrudge && &other == forcedTarget) return;
  const float reach = 0.25f * (actor->Scale + other.Scale);
  // A swerve right at the other's head keeps the chase going.
  if (Vector2::SqrDistance(actor->HeadPosition, other.HeadPosition) > reach * reach * 3.5f) SwitchToRandomBehaviour();
}

// Keeps the boost request from carrying over into the next behaviour, whichever way the chase
// ends.
void PursuitBehaviour::OnExit() { actor->IsBoosting = false; }

void PursuitBehaviour::Forget(const SnakeActor& gone) {
  if (target == &gone) target = nullptr;
  if (forcedTarget == &gone) forcedTarget = nullptr;
}

}  // namespace Gameplay::AI
