/*
 * Runs a match with no one at the controls and keeps a tally of how snakes die. Update works in a
 * fixed order: it compares the arena with the snake list saved on the frame before, steers or
 * respawns the pilot's snake, then saves the list again for the next comparison. Report and
 * TakeDeaths both read and clear the same tally, so each death shows up in one result only.
 * Without the autopilot nothing is spawned or steered here, and only the counting goes on.
 */
#include "Scenes/HeadlessDemo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Gameplay/ArenaBounds.h"
#include "Core/ArenaLife.h"
#include "Core/GameFlowController.h"
#include "Core/MatchDirector.h"
#include "Gameplay/AI/BehaviourPool.h"
#include "Gameplay/SnakeActor.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Scenes {
namespace {

using Engine::Random;
using Engine::Vector2;
using Gameplay::SnakeActor;
namespace AI = Gameplay::AI;

constexpr float RespawnSeconds = 1.7f;
constexpr float LookAhead = 3.0f;
constexpr const char* PlayerName = "You";

// Indexed by the numbers BehaviourKind returns, so a new behaviour needs an entry here and a
// matching test there.
constexpr std::array<const char*, 6> BehaviourNames{"roam", "pursuit", "drift", "weave", "orbit", "harvest"};

// A null pointer or a type not tested here gives -1, which Report leaves out of the shares.
int BehaviourKind(const AI::BotBehaviour* b) {
  if (dynamic_cast<const AI::RoamBehaviour*>(b)) return 0;
  if (dynamic_cast<const AI::PursuitBehaviour*>(b)) return 1;
  if (dynamic_cast<const AI::DriftBehaviour*>(b)) return 2;
  if (dynamic_cast<const AI::WeaveBehaviour*>(b)) return 3;
  if (dynamic_cast<const AI::OrbitBehaviour*>(b)) return 4;
  if (dynamic_cast<const AI::HarvestBehaviour*>(b)) return 5;
  return -1;
}

}  // namespace

HeadlessDemo::HeadlessDemo(Core::MatchDirector& matchDirector, bool withAutopilot)
    : director(matchDirector), autopilot(withAutopilot) {
  // Room for every bot and the one player, so the copy made each frame normally needs no new
  // memory.
  lastFrame.reserve(Core::MatchDirector::MaxBots + 1);
}

void HeadlessDemo::Start() {
  if (!autopilot) return;
  Core::GameFlowController::SetState(Core::GameState::Playing);
  director.SetBotCountForMode(false);
  director.SpawnPlayer(PlayerName);
  director.SeedTopSnakes(0);
  if (Core::ArenaLife* life = director.Life()) life->OnMatchStart(false);
}

void HeadlessDemo::Update() {
  // Must come before the list is saved below: once lastFrame is overwritten, the snakes that left
  // the arena can no longer be found.
  CountRemovals();
  if (autopilot) {
    if (director.Arena.Player) {
      SteerPlayer();
    } else {
      // A negative deadSince means no wait is running, so only the first frame without a player
      // sets the clock. A death seen at 10.0 brings the snake back on the first frame at or after
      // 11.7.
      if (deadSince < 0.0f) deadSince = Engine::Time::GameTime();
      if (Engine::Time::GameTime() - deadSince >= RespawnSeconds) {
        deadSince = -1.0f;
        Core::GameFlowController::SetState(Core::GameState::Playing);
        director.SpawnPlayer(PlayerName);
      }
    }
  }
  lastFrame.assign(director.Arena.Snakes.begin(), director.Arena.Snakes.end());
}

void HeadlessDemo::CountRemovals() {
  // Snakes taken out this frame are still allocated until the frame ends, so their fate is readable.
  for (SnakeActor* snake : lastFrame) {
    // Both conditions matter: a dead snake still listed is left for a later frame, and one that
    // left the list alive is no death. Once counted it is missing from the next saved list, so it
    // is not counted twice.
    if (!snake->IsDead || std::find(director.Arena.Snakes.begin(), director.Arena.Snakes.end(), snake) != director.Arena.Snakes.end()) continue;
    // A death with no killer is put down to the wall.
    if (!snake->KilledBy) {
      ++deaths.Wall;
    } else if (snake->KilledBy->IsPlayer) {
      ++deaths.Player;
    } else {
      ++deaths.Bot;
    }
  }
}

HeadlessDemo::Deaths HeadlessDemo::TakeDeaths() {
  const Deaths taken = deaths;
  deaths = {};
  return taken;
}

std::string HeadlessDemo::Report() {
  std::vector<const SnakeActor*> bots;
  std::array<int, BehaviourNames.size()> behaviours{};
  for (const SnakeActor* snake : director.Arena.Snakes) {
    if (snake->IsPlayer) continue;
    bots.push_back(snake);
    if (const int kind = BehaviourKind(snake->ActiveBehaviour); kind >= 0) ++behaviours[static_cast<std::size_t>(kind)];
  }
  std::stable_sort(bots.begin(), bots.end(), [](const SnakeActor* a, const SnakeActor* b) { return a->Score > b->Score; });
  const Deaths d = TakeDeaths();
  std::string line = "bots=" + std::to_string(bots.size()) + " deaths=" + std::to_string(d.Total()) + " (wall " +
                     std::to_string(d.Wall) + ", bot " + std::to_string(d.Bot) + ", player " + std::to_string(d.Player) + ") top:";
  for (std::size_t i = 0; i < std::min<std::size_t>(3, bots.size()); ++i) line += " " + bots[i]->DisplayName + " " + std::to_string(bots[i]->Score) + (i < 2 ? "," : "");
  if (!bots.empty()) {
    line += " |";
    for (std::size_t k = 0; k < BehaviourNames.size(); ++k) {
      // Multiplying before the integer division keeps the share: 3 of 7 bots gives 300 / 7 = 42%.
      // The check for an empty list above also prevents a division by zero.
      line += " " + std::string(BehaviourNames[k]) + " " + std::to_string(behaviours[k] * 100 / static_cast<int>(bots.size())) + "%";
    }
  }
  // Between death and respawn there is no player snake to read, so the final score stands in.
  if (autopilot) line += " | score " + std::to_string(director.Arena.Player ? director.Arena.Player->Score : Core::GameFlowController::FinalScore());
  return line;
}

bool HeadlessDemo::DangerAhead(Vector2 from, float heading) const {
  const float r = heading * Engine::Mathf::Deg2Rad;
  // Heading is in degrees with 0 along +x: heading 90 from (10, 10) tests the point (10, 13).
  const Vector2 probe = from + Vector2{std::cos(r), std::sin(r)} * LookAhead;
  if (!Gameplay::ArenaBounds::Contains(probe, 1.0f)) return true;
  for (const SnakeActor* other : director.Arena.Snakes) {
    if (other->IsPlayer) continue;
    if (probe.x < other->BoundsMinX - 1 || probe.x > other->BoundsMaxX + 1 || probe.y < other->BoundsMinY - 1 ||
        probe.y > other->BoundsMaxY + 1)
      continue;
    // Every second body point is enough for this rough test; a squared distance of 1.5 is a reach
    // of about 1.22 units.
    for (int i = 0; i < other->BodyPathCount; i += 2) {
      if (Vector2::SqrDistance(probe, other->BodyPath[static_cast<std::size_t>(i)]) < 1.5f) return true;
    }
  }
  return false;
}

void HeadlessDemo::SteerPlayer() {
  // The pilot writes the same intent the player's controls do: the director applies it every frame.
  Gameplay::SteeringIntent& steering = director.Arena.PlayerSteering;
  SnakeActor& player = *director.Arena.Player;
  const float dt = Engine::Time::DeltaTime();
  wanderTimer -= dt;
  if (wanderTimer <= 0.0f) {
    wanderTimer = Random::Range(1.0f, 3.0f);
    wantedHeading = player.Heading + Random::Range(-90.0f, 90.0f);
  }
  // The turns add up, so a blocked heading of 0 is followed by 30, 90 and then 180. The result
  // stays in wantedHeading, so a detour lasts until the next wander or the next obstacle.
  for (float turn = 0.0f; turn <= 180.0f && DangerAhead(player.HeadPosition, wantedHeading); turn += 30.0f) wantedHeading += turn;
  steering.Aim(wantedHeading);
  boostTimer -= dt;
  if (boostTimer <= 0.0f) {
    boostTimer = Random::Range(2.0f, 6.0f);
    // The choice holds until the timer runs out again. At a score of 60 or less it always switches
    // boost off.
    steering.Boost = player.Score > 60 && Random::Value() < 0.4f;
  }
}

}  // namespace Scenes
