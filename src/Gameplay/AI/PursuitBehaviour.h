#pragma once

#include "Gameplay/AI/BotBehaviour.h"

namespace Gameplay::AI {

// Chases the nearest snake (bots prefer the player), aiming just ahead of its head and asking for
// boost; a grudge chase follows one fixed target until it dies or time runs out.
class PursuitBehaviour : public BotBehaviour {
 public:
  using BotBehaviour::BotBehaviour;
  void Reset();
  // A grudge chase of one snake for `seconds`.
  void Reset(SnakeActor& chase, float seconds);
  void Tick() override;
  void OnAvoid(SnakeActor& other) override;
  void OnExit() override;

  SnakeActor* FindNearest() const;
  // Drops every link to a snake that is leaving the arena; a grudge on it then ends.
  void Forget(const SnakeActor& gone);

  float stateTimer = 0.0f;
  bool pursuitTimer = false;  // a stubborn chase: swerves from bots do not end it
  SnakeActor* forcedTarget = nullptr;
  SnakeActor* target = nullptr;
  float retargetTimer = 0.0f;

 private:
  bool isGrudge = false;
};

}  // namespace Gameplay::AI
