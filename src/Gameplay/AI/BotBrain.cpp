/*
 * Turns the heading a behaviour wants into the one the snake steers by, and makes the style-driven
 * choices around it. Each frame's final wish goes into a ring of timed headings; the output reads
 * an older entry back, adds overshoot and wobble, and writes that to the snake. The unaltered wish
 * is kept aside and restored before the behaviour runs again, so delay and wobble do not feed back
 * into its decisions. Timed states such as urgency, flight, grudges and danger rolls are kept as
 * game-clock deadlines, while boost bursts and rests count down by frame time.
 */
#include "Gameplay/AI/BotBrain.h"

#include <algorithm>
#include <cmath>

#include "Gameplay/ArenaTuning.h"
#include "Gameplay/Arena.h"
#include "Gameplay/AI/BehaviourPool.h"
#include "Gameplay/SnakeActor.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Gameplay::AI {
namespace {

using Engine::Mathf;
using Engine::Random;
using Engine::Time;
using Engine::Vector2;

// A turn sharper than this between two recalled headings is overdone by the profile's overshoot.
constexpr float SharpTurnDegrees = 25.0f;
// Time constant of an exponential fade: after 0.12 s about 37 percent of the overshoot is left,
// after 0.36 s about 5 percent.
constexpr float OvershootFadeSeconds = 0.12f;
constexpr float NoiseSpeed = 1.3f;
constexpr float UrgentSeconds = 0.4f;
constexpr int MinBoostScore = 40;
constexpr float DangerDecisionSeconds = 0.6f;
// Cruise and boost speeds of a snake, in world units per second.
constexpr float CruiseSpeed = 3.2f;
constexpr float BoostSpeed = 7.04f;
constexpr float LookaheadMarginSeconds = 0.06f;
constexpr float FleeCheckSeconds = 0.3f;
constexpr float FleeSeconds = 0.5f;
// Compared with a squared distance, so the range is about 3.5 units.
constexpr float FleeRangeSquared = 12.0f;
constexpr float GrudgeCooldownSeconds = 6.0f;
constexpr float ShowOffOrbitChance = 0.6f;
constexpr float BeginnerPursuitFactor = 0.85f;

// The behaviours a brain picks from, in the order of the weight columns below.
enum class Pick { Pursuit, Roam, Weave, Orbit, Drift };

// Behaviour weights, one row per style (Hunter, Farmer, Coward, ShowOff).
constexpr std::array<std::array<float, 5>, 4> StyleWeights = {{
    {60.0f, 12.0f, 12.0f, 12.0f, 4.0f},
    {30.0f, 30.0f, 18.0f, 12.0f, 10.0f},
    {20.0f, 38.0f, 24.0f, 8.0f, 10.0f},
    {42.0f, 12.0f, 18.0f, 28.0f, 0.0f},
}};

// How likely a cut-off makes the bot chase the snake that cut it off; pros take offence more easily.
float GrudgeChance(const BotProfile& profile) {
  float p = 0.0f;
  switch (profile.Style) {
    case BotStyle::Hunter: p = 0.35f; break;
    case BotStyle::ShowOff: p = 0.25f; break;
    case BotStyle::Farmer: p = 0.05f; break;
    case BotStyle::Coward: p = 0.0f; break;
  }
  // The bonus is added for every style, so a pro hunter reaches 0.45 and even a pro coward has
  // 0.1.
  return profile.Skill == BotSkill::Pro ? p + 0.1f : p;
}

}  // namespace

BotBrain::BotBrain(SnakeActor& owner, const BotProfile& profile) : Profile(profile), actor(&owner) {
  // A separate noise coordinate per bot keeps bots from wobbling in step.
  noiseSeed = Random::Range(0.0f, 1000.0f);
  actor->TurnRateScale = Profile.TurnRateScale;
}

void BotBrain::BeginThink() {
  // Before the first Output there is no plan, and the snake's own heading stands.
  if (hasPlan) actor->TargetHeading = plan;
}

void BotBrain::AfterBehaviour() {
  if (Profile.Style == BotStyle::Coward) KeepAwayFromBiggerSnakes();
}

void BotBrain::KeepAwayFromBiggerSnakes() {
  const float now = Time::GameTime();
  if (now >= nextFleeCheck && actor->arena) {
    nextFleeCheck = now + FleeCheckSeconds;
    // A snake with score 200 flees only from those with 500 or more.
    const int threatScore = 2 * actor->Score + 100;
    const auto& snakes = actor->arena->Snakes;
    // The search runs from the back of the list and stops at the first match, so the threat chosen
    // is the last one listed, not the nearest.
    for (auto it = snakes.rbegin(); it != snakes.rend(); ++it) {
      const SnakeActor& other = **it;
      if (&other == actor || other.IsDead || other.Score < threatScore) continue;
      const Vector2 away = actor->HeadPosition - other.HeadPosition;
      if (away.SqrMagnitude() >= FleeRangeSquared) continue;
      fleeUntil = now + FleeSeconds;
      fleeHeading = std::atan2(away.y, away.x) * Mathf::Rad2Deg;
      break;
    }
  }
  // Applied every frame, not just on a check. Flight lasts 0.5 s and checks come every 0.3 s, so a
  // lasting threat renews it before it runs out.
  if (now < fleeUntil) actor->TargetHeading = fleeHeading;
}

void BotBrain::MarkUrgent() { urgentUntil = Time::GameTime() + UrgentSeconds; }

float BotBrain::DangerLookahead(bool boosting) const {
  if (!Gameplay::ArenaTuning::Humanizer()) return 0.0f;
  // With a reflex delay of 0.04 s the margin makes it 0.1 s: 0.32 units at cruise speed, 0.704
  // when boosting.
  return (boosting ? BoostSpeed : CruiseSpeed) * (Profile.ReflexDelay + LookaheadMarginSeconds);
}

bool BotBrain::MissesDanger() {
  if (!Gameplay::ArenaTuning::Humanizer()) return false;
  const float now = Time::GameTime();
  // The roll is held because a fresh one each frame would give a single danger many chances to be
  // missed.
  if (now >= dangerRollUntil) {
    missThisDanger = Random::Value() < Profile.MissChance;
    dangerRollUntil = now + DangerDecisionSeconds;
  }
  return missThisDanger;
}

void BotBrain::OnCutOffBy(SnakeActor* other) {
  const float now = Time::GameTime();
  if (!other || other->IsDead || now < grudgeReadyAt) return;
  // The cooldown starts before the roll, so a cut-off that provokes nothing also uses it up.
  grudgeReadyAt = now + GrudgeCooldownSeconds;
  if (Random::Value() < GrudgeChance(Profile)) {
    const float seconds = Random::Range(3.0f, 5.0f);
    // This resets the pooled pursuit in place, so a chase already under way turns into the grudge
    // chase.
    actor->SetBehaviour(&actor->Behaviours().NewPursuit(*other, seconds));
  }
}

void BotBrain::OnKill() {
  if (Profile.Style == BotStyle::ShowOff && Random::Value() < ShowOffOrbitChance) {
    actor->SetBehaviour(&actor->Behaviours().NewOrbit());
  }
}

void BotBrain::Output() {
  const float now = Time::GameTime();
  const float dt = Time::DeltaTime();
  // Must be read before the humanised heading overwrites it below; BeginThink restores this value.
  plan = actor->TargetHeading;
  hasPlan = true;
  // Recorded even with the humaniser off, so the memory is already filled when it is switched on.
  Remember(now, plan);
  if (!Gameplay::ArenaTuning::Humanizer()) return;

  float recalled;
  float heading;
  if (now < urgentUntil) {
    // Urgent steering is the recalled heading alone, without wobble, and any overshoot still
    // fading is dropped.
    recalled = heading = Recall(now - Profile.ReflexDelay);
    overshoot = 0.0f;
  } else {
    recalled = Recall(now - Profile.ReactionDelay);
    if (hasSent) {
      // Compared with the last recalled heading, not the one sent with wobble, so the wobble
      // cannot count as a turn. If recall goes from 10 to 50 degrees, the turn is 40 and an
      // overshoot of 6 is set; at 60 frames per second the fade leaves about 5.2 in that first
      // frame, giving roughly 55 before wobble.
      const float turn = Mathf::DeltaAngle(lastSent, recalled);
      if (std::fabs(turn) > SharpTurnDegrees) overshoot = std::copysign(Profile.Overshoot, turn);
    }
    overshoot *= std::exp(-dt / OvershootFadeSeconds);
    const float n = Mathf::PerlinNoise(now * NoiseSpeed, noiseSeed);
    // Noise around 0.5 is stretched to about -1..1, so the wobble spans Jitter degrees to either
    // side.
    heading = recalled + overshoot + (n - 0.5f) * 2.0f * Profile.Jitter;
  }
  lastSent = recalled;
  hasSent = true;
  actor->TargetHeading = heading;
  GateBoost(dt);
}

// Treats IsBoosting as the behaviour's request and clears it when boost is not due. A request with
// no rest pending opens a burst; when the burst runs out a rest is drawn, and requests are refused
// until it has passed. Rest also counts down while no boost is asked for, and a burst the
// behaviour breaks off itself is followed by no rest.
void BotBrain::GateBoost(float dt) {
  if (!actor->IsBoosting) {
    burstLeft = 0.0f;
    restLeft = std::max(0.0f, restLeft - dt);
    return;
  }
  if (actor->Score < MinBoostScore) {
    // Returns before the timers, so burst and rest stand still while the score is too low.
    actor->IsBoosting = false;
    return;
  }
  if (burstLeft > 0.0f) {
    burstLeft -= dt;
    if (burstLeft <= 0.0f) restLeft = Random::Range(Profile.BoostRest.x, Profile.BoostRest.y);
  } else if (restLeft <= 0.0f) {
    burstLeft = Random::Range(Profile.BoostBurst.x, Profile.BoostBurst.y);
  } else {
    restLeft -= dt;
    actor->IsBoosting = false;
  }
}

BotBehaviour& BotBrain::NextBehaviour() {
  std::array<float, 5> weights = StyleWeights[static_cast<std::size_t>(Profile.Style)];
  // Works on a local copy of the row. A beginner hunter's pursuit weight drops from 60 to 51 and
  // the total to 91, so a draw of 55 passes pursuit and lands in roam, whose bound is 63.
  if (Profile.Skill == BotSkill::Beginner) weights[0] *= BeginnerPursuitFactor;
  float total = 0.0f;
  for (float w : weights) total += w;
  const float v = Random::Value() * total;
  float upTo = 0.0f;
  Pick pick = Pick::Roam;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    upTo += weights[i];
    // Zero weights never win, not even on a draw that lands exactly on their bound.
    if (weights[i] > 0.0f && v <= upTo) {
      pick = static_cast<Pick>(i);
      break;
    }
  }
  BehaviourPool& pool = actor->Behaviours();
  switch (pick) {
    case Pick::Pursuit: return pool.NewPursuit();
    case Pick::Weave: return pool.NewWeave();
    case Pick::Orbit: return pool.NewOrbit();
    case Pick::Drift: return pool.NewDrift();
    case Pick::Roam: break;
  }
  return pool.NewRoam();
}

// Squared radii: about 11 units for farmers, 7 for cowards and 9 for the others.
float BotBrain::HarvestRadiusSquared() const {
  switch (Profile.Style) {
    case BotStyle::Farmer: return 120.0f;
    case BotStyle::Coward: return 49.0f;
    case BotStyle::Hunter:
    case BotStyle::ShowOff: break;
  }
  return 81.0f;
}

void BotBrain::Remember(float time, float heading) {
  // Starting from -1, the first entry lands in slot 0; after slot 127 the oldest entries are
  // overwritten.
  newest = (newest + 1) % Capacity;
  times[static_cast<std::size_t>(newest)] = time;
  plans[static_cast<std::size_t>(newest)] = heading;
  count = std::min(count + 1, Capacity);
}

// Walks from newest to oldest and returns the first entry not later than the asked time, which
// relies on entries being added in time order. With entries at 1.00, 1.02 and 1.04, asking for
// 1.03 gives the one from 1.02.
float BotBrain::Recall(float time) const {
  int index = newest;
  for (int i = 0; i < count; ++i) {
    if (times[static_cast<std::size_t>(index)] <= time) return plans[static_cast<std::size_t>(index)];
    index = (index + Capacity - 1) % Capacity;
  }
  // The oldest slot: with 3 entries and newest at 2 it is 0; with a full ring and newest at 5 it
  // is 6, the next to be overwritten. An empty memory gives slot 0, which holds 0 degrees.
  return plans[static_cast<std::size_t>((newest - count + 1 + Capacity) % Capacity)];
}

}  // namespace Gameplay::AI
