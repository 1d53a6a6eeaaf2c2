#pragma once

#include <array>

#include "Gameplay/AI/BotProfile.h"

namespace Gameplay {
class SnakeActor;
}

namespace Gameplay::AI {

class BotBehaviour;

// Sits around a bot's behaviours and makes their steering look human: it replays the wanted heading
// after a reaction delay, overdoes sharp turns, adds a slow wobble, now and then overlooks a danger,
// boosts in bursts, keeps cowards away from big snakes and lets a bot hold a grudge. The director
// calls it around the behaviour every frame: Tick, BeginThink, the behaviour, AfterBehaviour, the
// collision pass (which may call MarkUrgent, MissesDanger, OnCutOffBy), then Output. The humanising
// steps can be switched off remotely; styles, turn rates, harvest radii and reactions always apply.
class BotBrain {
 public:
  static constexpr int Capacity = 128;

  BotBrain(SnakeActor& owner, const BotProfile& profile);

  const BotProfile Profile;
  bool IsRival = false;

  // Puts the behaviour's own last intention back, so it continues from that rather than from the
  // humanised copy the snake steered by.
  void BeginThink();
  void AfterBehaviour();
  // The bot is in immediate danger: for 0.4 s it answers with its reflex delay, without overshoot.
  void MarkUrgent();
  // How much farther ahead the bot notices bodies: the ground covered during its reflex delay.
  float DangerLookahead(bool boosting) const;
  // Whether the bot overlooks the danger in front of it; one decision holds for 0.6 s.
  bool MissesDanger();
  // The bot just swerved from `other`'s body; it may start chasing it.
  void OnCutOffBy(SnakeActor* other);
  void OnKill();
  // Records the frame's final wanted heading and replaces the snake's target heading by the
  // humanised one it steers by in the next frame; gates boost into bursts.
  void Output();
  // A fresh behaviour from the snake's pool, picked by style; the caller installs it.
  BotBehaviour& NextBehaviour();
  float HarvestRadiusSquared() const;
  float RetargetSeconds() const { return Profile.RetargetSeconds; }

  // The heading memory: `Recall(t)` is the heading wanted at game-clock time t, or the oldest one
  // remembered when the memory does not reach back that far.
  void Remember(float time, float heading);
  float Recall(float time) const;

 private:
  void KeepAwayFromBiggerSnakes();
  void GateBoost(float dt);

  SnakeActor* actor;
  std::array<float, Capacity> times{};
  std::array<float, Capacity> plans{};
  int newest = -1;
  int count = 0;
  float plan = 0.0f;
  bool hasPlan = false;
  float urgentUntil = 0.0f;
  float lastSent = 0.0f;
  bool hasSent = false;
  float overshoot = 0.0f;
  float noiseSeed = 0.0f;
  float burstLeft = 0.0f;
  float restLeft = 0.0f;
  float dangerRollUntil = 0.0f;
  bool missThisDanger = false;
  float fleeUntil = 0.0f;
  float fleeHeading = 0.0f;
  float nextFleeCheck = 0.0f;
  float grudgeReadyAt = 0.0f;
};

}  // namespace Gameplay::AI
