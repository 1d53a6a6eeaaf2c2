#pragma once

#include "Gameplay/AI/BotBehaviour.h"

namespace Gameplay::AI {

// Wanders: a new random heading every second or so, for 3..6 s.
class RoamBehaviour : public BotBehaviour {
 public:
  using BotBehaviour::BotBehaviour;
  void Reset();
  void Tick() override;
  void OnAvoid(SnakeActor& other) override;

  float burstTimer = 0.0f;
  float stateTimer = 0.0f;
};

}  // namespace Gameplay::AI
