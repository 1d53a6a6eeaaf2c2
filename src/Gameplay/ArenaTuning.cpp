#include "Gameplay/ArenaTuning.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Services/FirebaseService.h"

namespace Gameplay {
namespace {

using Services::FirebaseService;

constexpr float MinReactionScale = 0.25f;
constexpr float MaxReactionScale = 3.0f;

struct TuningValues {
  bool Humanizer = true;
  float ReactionScale = 1.0f;
  std::optional<std::array<int, 3>> FixedSkillMix;
  bool SkillMatching = true;
  bool LivingArena = true;
  bool KillFeed = true;
  bool Emotes = true;
  bool Rivals = true;
  bool PreparingArena = true;
};

// A mix is only meaningful as shares of a positive total of non-negative weights; anything else
// (including the default of three -1s) means the rating decides.
std::optional<std::array<int, 3>> UsableSkillMix(const std::vector<int>& weights) {
  const std::int64_t sum = std::int64_t{weights[0]} + weights[1] + weights[2];
  if (weights[0] < 0 || weights[1] < 0 || weights[2] < 0 || sum <= 0) return std::nullopt;
  return std::array<int, 3>{weights[0], weights[1], weights[2]};
}

TuningValues ReadRemote() {
  TuningValues values;
  values.Humanizer = FirebaseService::GetBool(ArenaTuning::KeyHumanizer, true);
  values.ReactionScale = std::clamp(FirebaseService::GetFloat(ArenaTuning::KeyReactionScale, 1.0f),
                                    MinReactionScale, MaxReactionScale);
  values.SkillMatching = FirebaseService::GetBool(ArenaTuning::KeySkillMatching, true);
  values.LivingArena = FirebaseService::GetBool(ArenaTuning::KeyLivingArena, true);
  values.KillFeed = FirebaseService::GetBool(ArenaTuning::KeyKillFeed, true);
  values.Emotes = FirebaseService::GetBool(ArenaTuning::KeyEmotes, true);
  values.Rivals = FirebaseService::GetBool(ArenaTuning::KeyRivals, true);
  values.PreparingArena = FirebaseService::GetBool(ArenaTuning::KeyPreparingArena, true);
  values.FixedSkillMix = UsableSkillMix(FirebaseService::GetInts(ArenaTuning::KeySkillMix, {-1, -1, -1}));
  return values;
}

// Empty until the first access; the values then stay for the run, so a late remote fetch cannot
// change the bots halfway through.
std::optional<TuningValues> loaded;

const TuningValues& Values() {
  if (!loaded) loaded = ReadRemote();
  return *loaded;
}

}  // namespace

bool ArenaTuning::Humanizer() { return Values().Humanizer; }
float ArenaTuning::ReactionScale() { return Values().ReactionScale; }
std::optional<std::array<int, 3>> ArenaTuning::FixedSkillMix() { return Values().FixedSkillMix; }
bool ArenaTuning::SkillMatching() { return Values().SkillMatching; }
bool ArenaTuning::LivingArena() { return Values().LivingArena; }
bool ArenaTuning::KillFeed() { return Values().KillFeed; }
bool ArenaTuning::Emotes() { return Values().Emotes; }
bool ArenaTuning::Rivals() { return Values().Rivals; }
bool ArenaTuning::PreparingArena() { return Values().PreparingArena; }

void ArenaTuning::ResetForTests() { loaded.reset(); }

}  // namespace Gameplay
