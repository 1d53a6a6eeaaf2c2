#pragma once

#include <array>
#include <optional>

namespace Gameplay {

// The remote switches that tune how human the bots look and how alive the arena feels. Every value
// is read once, on the first access to any of them, and kept for the rest of the run.
class ArenaTuning {
 public:
  static constexpr const char* KeyHumanizer = "bot_humanizer";
  static constexpr const char* KeyReactionScale = "bot_reaction_scale";
  static constexpr const char* KeySkillMix = "bot_skill_mix";
  static constexpr const char* KeySkillMatching = "skill_matching";
  static constexpr const char* KeyLivingArena = "living_arena";
  static constexpr const char* KeyKillFeed = "kill_feed";
  static constexpr const char* KeyEmotes = "bot_emotes";
  static constexpr const char* KeyRivals = "bot_rivals";
  static constexpr const char* KeyPreparingArena = "preparing_arena";

  static bool Humanizer();
  static float ReactionScale();
  // Beginner, Average and Pro weights, or none when the remote mix is unset or unusable.
  static std::optional<std::array<int, 3>> FixedSkillMix();
  static bool SkillMatching();
  static bool LivingArena();
  static bool KillFeed();
  static bool Emotes();
  static bool Rivals();
  static bool PreparingArena();

  // Forgets what was read, so the next access reads the remote values again (tests only).
  static void ResetForTests();
};

}  // namespace Gameplay
