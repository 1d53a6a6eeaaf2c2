#include "Core/PlayerSkillRating.h"
#include "Settings/StoredSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "Gameplay/ArenaTuning.h"
#include "engine/core/Mathf.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"

namespace Core {
namespace {

using Engine::Mathf;
using Gameplay::AI::BotSkill;

// A quarter of the way toward each new life: recent lives matter most, one lucky life little.
constexpr float NewestLifeWeight = 0.25f;
// The rating assumed when matching is off: an even spread around average bots.
constexpr float UnmatchedRating = 0.4f;
constexpr PlayerSkillRating::Mix EasyMix{0.35f, 0.5f, 0.15f};

// How good one life was, 0..1, from its score (0 up to 10 points, 1 from about 5,000), kills (1
// from 8) and time alive (1 from four minutes).
float LifeValue(int score, int kills, float seconds) {
  const float s = Mathf::Clamp01((std::log10(static_cast<float>(std::max(score, 10))) - 1.0f) / 2.7f);
  const float k = Mathf::Clamp01(static_cast<float>(kills) * 0.125f);
  const float t = Mathf::Clamp01(seconds / 240.0f);
  return Mathf::Clamp01(0.55f * s + 0.25f * k + 0.2f * t);
}

}  // namespace

float PlayerSkillRating::Rating() {
  const float stored = Settings::Read(Settings::PlayerPrefsKeys::SkillRating);
  return std::isfinite(stored) ? Mathf::Clamp01(stored) : DefaultRating;
}

int PlayerSkillRating::Lives() { return std::max(Settings::Read(Settings::PlayerPrefsKeys::SkillLives), 0); }

void PlayerSkillRating::ReportLife(int score, int kills, float seconds) {
  const float rating = Rating();
  const float life = LifeValue(score, kills, seconds);
  Engine::PlayerPrefs::SetFloat(Settings::PlayerPrefsKeys::SkillRating.Name, rating + (life - rating) * NewestLifeWeight);
  const int lives = Lives();
  Engine::PlayerPrefs::SetInt(Settings::PlayerPrefsKeys::SkillLives.Name, lives == std::numeric_limits<int>::max() ? lives : lives + 1);
  Engine::PlayerPrefs::Save();
}

PlayerSkillRating::Mix PlayerSkillRating::BotMix() {
  if (const std::optional<std::array<int, 3>> fixed = Gameplay::ArenaTuning::FixedSkillMix()) {
    const auto [beginner, average, pro] = *fixed;
    // Summed in 64 bits: remote weights may be as large as an int holds.
    const auto sum = static_cast<float>(std::int64_t{beginner} + average + pro);
    const auto share = [sum](int weight) { return static_cast<float>(weight) / sum; };
    return {share(beginner), share(average), share(pro)};
  }
  const bool matching = Gameplay::ArenaTuning::SkillMatching();
  if (matching && Lives() < EasyLives) return EasyMix;
  const float r = matching ? Rating() : UnmatchedRating;
  const float beginner = 0.35f - 0.25f * r;
  const float pro = 0.15f + 0.25f * r;
  return {beginner, 1.0f - beginner - pro, pro};
}

BotSkill PlayerSkillRating::RandomSkill() {
  const Mix mix = BotMix();
  const float v = Engine::Random::Value();
  if (v < mix.Beginner) return BotSkill::Beginner;
  if (v < mix.Beginner + mix.Average) return BotSkill::Average;
  // The draw reaches 1 exactly, which no share bound exceeds: it goes to the last skill that has a
  // share, so a skill a fixed mix leaves out is never dealt.
  if (mix.Pro > 0.0f) return BotSkill::Pro;
  return mix.Average > 0.0f ? BotSkill::Average : BotSkill::Beginner;
}

}  // namespace Core
