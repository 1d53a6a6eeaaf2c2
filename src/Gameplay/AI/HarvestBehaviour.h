#pragma once

#include "Gameplay/PelletTrail.h"
#include "Gameplay/AI/BotBehaviour.h"

namespace Gameplay::AI {

// Eats its way along the remains of a dead snake from one end, sharing the trail's live indices
// with any other harvester on it.
class HarvestBehaviour : public BotBehaviour {
 public:
  using PelletTrail = Gameplay::PelletTrail;

  using BotBehaviour::BotBehaviour;
  void Reset(PelletTrail& harvestTrail, bool reverse);
  void Tick() override;
  void OnAvoid(SnakeActor& other) override;

  float stateTimer = 0.0f;
  bool reverseDirection = false;
  PelletTrail* trail = nullptr;

 private:
  // The trail's generation when the harvest began: a pooled trail reused for a newer death is not ours.
  unsigned trailGeneration = 0;
};

}  // namespace Gameplay::AI
