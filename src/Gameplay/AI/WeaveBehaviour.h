#pragma once

#include "Gameplay/AI/BotBehaviour.h"

namespace Gameplay::AI {

// Zig-zags: the wanted heading alternates between where the weave started and 70 degrees aside.
class WeaveBehaviour : public BotBehaviour {
 public:
  using BotBehaviour::BotBehaviour;
  void Reset();
  void Tick() override;

  float burstTimer = 0.0f;
  float stateTimer = 0.0f;
  float turnSign = 1.0f;
};

}  // namespace Gameplay::AI
