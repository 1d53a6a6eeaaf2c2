#include "Scenes/HeadlessDemo.h"

#include <cmath>

#include "Core/ArenaBounds.h"
#include "Core/GameFlowController.h"
#include "Core/MatchDirector.h"
#include "Gameplay/SnakeActor.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Scenes {
namespace {

using Engine::Random;
using Engine::Vector2;
using Gameplay::SnakeActor;

constexpr float RespawnSeconds = 1.7f;
constexpr float LookAhead = 3.0f;

}  // namespace

HeadlessDemo::HeadlessDemo(Core::MatchDirector& matchDirector, int roamers)
    : director(matchDirector), roamingSnakes(roamers) {}

void HeadlessDemo::Start() {
  for (int i = 0; i < roamingSnakes; ++i) SpawnRoamer();
  Core::GameFlowController::SetState(Core::GameState::Playing);
  director.SpawnPlayer("You");
  lastCount = static_cast<int>(director.Snakes.size());
}

int HeadlessDemo::PlayerScore() const { return director.Player ? director.Player->Score : Core::GameFlowController::FinalScore; }

void HeadlessDemo::Update() {
  const int count = static_cast<int>(director.Snakes.size());
  if (count < lastCount) deaths += lastCount - count;
  KeepRoamersAlive();
  if (!director.Player) {
    if (deadSince < 0.0f) deadSince = Engine::Time::GameTime();
    if (Engine::Time::GameTime() - deadSince >= RespawnSeconds) {
      deadSince = -1.0f;
      Core::GameFlowController::SetState(Core::GameState::Playing);
      director.SpawnPlayer("You");
    }
  } else {
    SteerPlayer();
  }
  lastCount = static_cast<int>(director.Snakes.size());
}

void HeadlessDemo::SpawnRoamer() {
  SnakeActor* snake = director.CloneSnake();
  if (!snake) return;
  snake->HeadPosition = director.FindOffscreenSpawnPoint();
  snake->Heading = snake->TargetHeading = static_cast<float>(Random::Range(0, 360));
  snake->Score = Random::Range(10, 1500);
  snake->Initialize();
  director.AddSnake(snake);
}

void HeadlessDemo::KeepRoamersAlive() {
  while (director.BotCount() < roamingSnakes) SpawnRoamer();
}

bool HeadlessDemo::DangerAhead(Vector2 from, float heading) const {
  const float r = heading * Engine::Mathf::Deg2Rad;
  const Vector2 probe = from + Vector2{std::cos(r), std::sin(r)} * LookAhead;
  if (!Core::ArenaBounds::Contains(probe, 1.0f)) return true;
  for (const SnakeActor* other : director.Snakes) {
    if (other->IsPlayer) continue;
    if (probe.x < other->BoundsMinX - 1 || probe.x > other->BoundsMaxX + 1 || probe.y < other->BoundsMinY - 1 ||
        probe.y > other->BoundsMaxY + 1)
      continue;
    for (int i = 0; i < other->BodyPathCount; i += 2) {
      if (Vector2::SqrDistance(probe, other->BodyPath[static_cast<std::size_t>(i)]) < 1.5f) return true;
    }
  }
  return false;
}

void HeadlessDemo::SteerPlayer() {
  SnakeActor& player = *director.Player;
  const float dt = Engine::Time::DeltaTime();
  wanderTimer -= dt;
  if (wanderTimer <= 0.0f) {
    wanderTimer = Random::Range(1.0f, 3.0f);
    player.TargetHeading = player.Heading + Random::Range(-90.0f, 90.0f);
  }
  for (float turn = 0.0f; turn <= 180.0f && DangerAhead(player.HeadPosition, player.TargetHeading); turn += 30.0f) {
    player.TargetHeading += turn;
  }
  boostTimer -= dt;
  if (boostTimer <= 0.0f) {
    boostTimer = Random::Range(2.0f, 6.0f);
    if (player.Score > 60 && Random::Value() < 0.4f) {
      player.TryBoost();
    } else {
      player.IsBoosting = false;
    }
  }
}

}  // namespace Scenes
