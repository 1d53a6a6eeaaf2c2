#pragma once

#include "Gameplay/AI/BotBehaviour.h"

namespace Gameplay::AI {

// Keeps the current heading for a moment.
class DriftBehaviour : public BotBehaviour {
 public:
  using BotBehaviour::BotBehaviour;
  void Reset();
  void Tick() override;

  float driftTimer = 0.0f;
};

}  // namespace Gameplay::AI
