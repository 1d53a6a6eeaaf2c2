#pragma once

namespace Gameplay {
class SnakeActor;
}

namespace Gameplay::AI {

// What a bot wants to do for a few seconds. A behaviour only writes its snake's target heading,
// sometimes asks for boost, and hands over to a successor when its time is up. Behaviours are pooled
// per snake (see BehaviourPool): a new behaviour is the pooled one of its kind, set back to its
// start state by its Reset (which draws its random start values).
class BotBehaviour {
 public:
  explicit BotBehaviour(SnakeActor& snake) : actor(&snake) {}
  virtual ~BotBehaviour() = default;

  virtual void Tick() {}
  virtual void OnAvoid(SnakeActor& /*other*/) {}
  virtual void OnExit() {}

  // Ends this behaviour and installs the next one, which it returns. The caller must return at once:
  // when the successor is of the same kind it is this very object, set back to its start.
  BotBehaviour* SwitchToRandomBehaviour();
  // Switch, then keep the successor away from harvest trails for 1.5..2.5 s.
  void SwitchWithCooldown();

  float HarvestCooldown = -1.0f;
  bool IsHarvesting = false;

 protected:
  // The start state every behaviour shares: no harvest cooldown, not harvesting.
  void ResetBase();

  SnakeActor* actor;
};

}  // namespace Gameplay::AI
