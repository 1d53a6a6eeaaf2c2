/*
 * Steers from point to point along a pellet trail, taking the next point from the trail's own
 * first or last index each frame. Reaching a point moves that shared index inward, so harvesters
 * on the same trail split what is left. The harvest ends when the indices meet, the trail is
 * reused, time runs out or the snake has to swerve.
 */
#include "Gameplay/AI/HarvestBehaviour.h"

#include "Gameplay/SnakeActor.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Gameplay::AI {

using Engine::Vector2;

void HarvestBehaviour::Reset(PelletTrail& harvestTrail, bool reverse) {
  ResetBase();
  IsHarvesting = true;
  stateTimer = Engine::Random::Range(7.0f, 12.0f);
  reverseDirection = reverse;
  trail = &harvestTrail;
  trailGeneration = harvestTrail.Generation;
}

void HarvestBehaviour::Tick() {
  PelletTrail& t = *trail;
  int index = reverseDirection ? t.lastIndex : t.firstIndex;
  if (t.Generation != trailGeneration || index < 0 || index >= t.count || t.firstIndex >= t.lastIndex) {
    SwitchToRandomBehaviour();
    return;
  }
  // Squared distance: the point counts as reached within about 0.45 units.
  if (Vector2::SqrDistance(actor->HeadPosition, t.points[static_cast<std::size_t>(index)]) < 0.2f) {
    if (reverseDirection) {
      t.lastIndex -= 1;
      // Point 0 was the last one in this direction; stepping on would index below the array.
      if (index == 0) {
        SwitchWithCooldown();
        return;
      }
      index -= 1;
    } else {
      t.firstIndex += 1;
      index += 1;
    }
  }
  if (index >= t.count || t.firstIndex >= t.lastIndex) {
    SwitchWithCooldown();
    return;
  }
  actor->SteerTowards(t.points[static_cast<std::size_t>(index)], 1.5f);
  stateTimer -= Engine::Time::DeltaTime();
  if (stateTimer < 0.0f) SwitchToRandomBehaviour();
}

void HarvestBehaviour::OnAvoid(SnakeActor&) { SwitchWithCooldown(); }

}  // namespace Gameplay::AI
