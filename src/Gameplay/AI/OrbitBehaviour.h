#pragma once

#include "Gameplay/AI/BotBehaviour.h"

namespace Gameplay::AI {

// Circles, changing direction and tightness every burst.
class OrbitBehaviour : public BotBehaviour {
 public:
  using BotBehaviour::BotBehaviour;
  void Reset();
  void Tick() override;

  float burstTimer = 0.0f;
  float stateTimer = 0.0f;
  float turnSign = 1.0f;
  float turnSpeed = 0.0f;
};

}  // namespace Gameplay::AI
