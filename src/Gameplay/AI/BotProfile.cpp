/*
 * Draws bot profiles from fixed tables, one row per skill. Create takes numeric traits from the
 * skill's row, scales the two delays, draws a level that may then be hidden, and finally draws a
 * style from that skill's shares. The enum values serve directly as row numbers, so tables and
 * enums must keep the same order.
 */
#include "Gameplay/AI/BotProfile.h"

#include <array>

#include "Gameplay/ArenaTuning.h"
#include "engine/core/Random.h"

namespace Gameplay::AI {
namespace {

using Engine::Random;
using Engine::Vector2;

struct FloatRange {
  float Min;
  float Max;
  float Draw() const { return Random::Range(Min, Max); }
};

// One skill's ranges; levels are whole numbers from MinLevel to MaxLevel inclusive.
struct SkillTable {
  FloatRange ReactionDelay;
  FloatRange ReflexDelay;
  float MissChance;
  FloatRange Overshoot;
  FloatRange Jitter;
  FloatRange TurnRateScale;
  FloatRange RetargetSeconds;
  // Not drawn here: the bounds are passed on whole, and the brain draws a new length for each
  // burst and rest.
  Vector2 BoostBurst;
  Vector2 BoostRest;
  int MinLevel;
  int MaxLevel;
};

// Rows are beginner, average, pro. Values are matched to fields by position, so swapping two
// fields of the same type in SkillTable would swap their meaning without a compile error.
constexpr std::array<SkillTable, 3> Tables = {{
    {{0.18f, 0.26f}, {0.035f, 0.05f}, 0.01f, {5.0f, 9.0f}, {2.0f, 3.5f}, {0.93f, 0.99f}, {0.3f, 0.45f},
     {0.4f, 1.0f}, {0.5f, 1.2f}, 2, 12},
    {{0.11f, 0.16f}, {0.022f, 0.032f}, 0.004f, {3.0f, 6.0f}, {1.5f, 2.5f}, {1.0f, 1.06f}, {0.18f, 0.28f},
     {0.6f, 1.5f}, {0.3f, 0.8f}, 10, 30},
    {{0.07f, 0.11f}, {0.012f, 0.02f}, 0.001f, {2.0f, 4.0f}, {0.8f, 1.8f}, {1.08f, 1.16f}, {0.1f, 0.18f},
     {0.8f, 2.0f}, {0.2f, 0.5f}, 28, 60},
}};

constexpr float NoLevelChance = 0.35f;

// Cumulative shares of Hunter, Farmer and Coward; ShowOff takes the rest.
constexpr std::array<std::array<float, 3>, 3> StyleShares = {{
    {0.34f, 0.62f, 0.74f},
    {0.42f, 0.70f, 0.77f},
    {0.52f, 0.72f, 0.75f},
}};

std::size_t Row(BotSkill skill) { return static_cast<std::size_t>(skill); }

}  // namespace

std::string_view SkillName(BotSkill skill) {
  switch (skill) {
    case BotSkill::Beginner: return "beginner";
    case BotSkill::Average: return "average";
    case BotSkill::Pro: return "pro";
  }
  // Reached only by a value outside the enum.
  return "average";
}

std::string_view StyleName(BotStyle style) {
  switch (style) {
    case BotStyle::Hunter: return "hunter";
    case BotStyle::Farmer: return "farmer";
    case BotStyle::Coward: return "coward";
    case BotStyle::ShowOff: return "showoff";
  }
  return "hunter";
}

BotProfile BotProfile::Create(BotSkill skill) {
  const SkillTable& table = Tables[Row(skill)];
  const float reactionScale = Gameplay::ArenaTuning::ReactionScale();
  BotProfile p;
  p.Skill = skill;
  // The draws follow the table's order so that a seed always yields the same bot.
  p.ReactionDelay = table.ReactionDelay.Draw() * reactionScale;
  p.ReflexDelay = table.ReflexDelay.Draw() * reactionScale;
  p.MissChance = table.MissChance;
  p.Overshoot = table.Overshoot.Draw();
  p.Jitter = table.Jitter.Draw();
  p.TurnRateScale = table.TurnRateScale.Draw();
  p.RetargetSeconds = table.RetargetSeconds.Draw();
  p.BoostBurst = table.BoostBurst;
  p.BoostRest = table.BoostRest;
  // The integer range excludes its upper bound, hence the added one.
  p.Level = Random::Range(table.MinLevel, table.MaxLevel + 1);
  // The level is drawn first and then discarded, so hiding it does not change how many random
  // values a profile uses.
  if (Random::Value() < NoLevelChance) p.Level = 0;
  p.Style = RandomStyle(skill);
  return p;
}

// Compares one draw with rising bounds, so each style's share is the gap between neighbours. For a
// pro, 0.73 is past 0.52 and 0.72 but below 0.75 and gives a coward, a 3 percent share; show-offs
// get the remaining 25 percent.
BotStyle BotProfile::RandomStyle(BotSkill skill) {
  const std::array<float, 3>& shares = StyleShares[Row(skill)];
  const float v = Random::Value();
  if (v < shares[0]) return BotStyle::Hunter;
  if (v < shares[1]) return BotStyle::Farmer;
  if (v < shares[2]) return BotStyle::Coward;
  return BotStyle::ShowOff;
}

}  // namespace Gameplay::AI
