#include "Gameplay/SnakeHead.h"

#include <algorithm>
#include <cmath>

#include "Gameplay/Pellet.h"
#include "Gameplay/PelletField.h"
#include "Gameplay/SnakeActor.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Gameplay {
namespace {

// Enough records for a feast on a fresh corpse (four cells of remains); a bigger one grows the list
// once and it keeps its size.
constexpr std::size_t InitialConsumptions = 256;
// A pellet reaches the mouth in 1 / FlightRate seconds.
constexpr float FlightRate = 2.0f;

void FollowRest(Engine::Transform& pupil, Engine::Vector3 rest, float angle, float k) {
  const Engine::Vector2 turned = SnakeActor::RotateVector(rest.XY(), angle);
  const Engine::Vector3 target{turned.x, turned.y, rest.z};
  const Engine::Vector3 current = pupil.LocalPosition();
  pupil.SetLocalPosition(current + (target - current) * k);
}

// The pellet has reached (or is snatched back from) the mouth: the field takes it back.
void EndFlight(SnakeHead::PelletConsumption& record) {
  PelletField::RecyclePellet(record.Target);
  record.Active = false;
  record.Target = nullptr;
}

}  // namespace

void SnakeHead::Awake() { consumptions.reserve(InitialConsumptions); }

SnakeHead::PelletConsumption& SnakeHead::FreeConsumption() {
  for (auto record = consumptions.rbegin(); record != consumptions.rend(); ++record) {
    if (!record->Active) return *record;
  }
  return consumptions.emplace_back();
}

void SnakeHead::ConsumePellets(const std::vector<Pellet*>& foods) {
  if (!owner || foods.empty()) return;
  if (!PelletField::InsideView(owner->HeadPosition)) {
    // Nobody sees this mouth: skip the flight and credit the whole bite with one size update.
    for (Pellet* pellet : foods) PelletField::RecyclePellet(pellet);
    owner->Score += static_cast<int>(foods.size());
    owner->RecalculateSize();
    return;
  }
  for (auto food = foods.rbegin(); food != foods.rend(); ++food) {
    PelletConsumption& record = FreeConsumption();
    owner->Score += 1;
    owner->RecalculateSize();
    record.Active = true;
    record.Target = *food;
    record.Start = (*food)->Position;
    record.Progress = 0.0f;
  }
}

void SnakeHead::AnimateConsumption() {
  if (!owner) return;
  const float step = FlightRate * Engine::Time::DeltaTime();
  for (auto record = consumptions.rbegin(); record != consumptions.rend(); ++record) {
    if (!record->Active) continue;
    record->Progress = std::min(1.0f, record->Progress + step);
    record->Target->Position = record->Start + (owner->HeadPosition - record->Start) * record->Progress;
    if (record->Progress >= 1.0f) EndFlight(*record);
  }
}

void SnakeHead::ReleaseConsumedPellets() {
  for (auto record = consumptions.rbegin(); record != consumptions.rend(); ++record) {
    if (record->Active) EndFlight(*record);
  }
}

void SnakeHead::UpdatePupils(float headAngle, float lookAngle) {
  if (!leftPupil || !rightPupil) return;
  if (!pupilPositionsCached) {
    pupilLeftRestPosition = leftPupil->LocalPosition();
    pupilRightRestPosition = rightPupil->LocalPosition();
    pupilPositionsCached = true;
  }
  const float angle = Engine::Mathf::DeltaAngle(headAngle, lookAngle);
  const float k = Engine::Mathf::Clamp01(1.0f - std::exp(-pupilFollowSpeed * Engine::Time::DeltaTime()));
  FollowRest(*leftPupil, pupilLeftRestPosition, angle, k);
  FollowRest(*rightPupil, pupilRightRestPosition, angle, k);
}

}  // namespace Gameplay
