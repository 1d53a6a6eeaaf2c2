#pragma once

#include <array>
#include <optional>

#include "Services/FirebaseService.h"

namespace Gameplay {

// The remote switches that tune how human the bots look and how alive the arena feels. Every value
// is read once, on the first access to any of them, and kept for the rest of the run.
class ArenaTuning {
 public:
  static constexpr const char* KeyHumanizer = Services::FirebaseService::KeyHumanizer;
  static constexpr const char* KeyReactionScale = Services::FirebaseService::KeyReactionScale;
  static constexpr const char* KeySkillMix = Services::FirebaseService::KeySkillMix;
  static constexpr const char* KeySkillMatching = Services::FirebaseService::KeySkillMatching;
  static constexpr const char* KeyLivingArena = Services::FirebaseService::KeyLivingArena;
  static constexpr const char* KeyKillFeed = Services::FirebaseService::KeyKillFeed;
  static constexpr const char* KeyEmotes = Services::FirebaseService::KeyEmotes;
  static constexpr const char* KeyRivals = Services::FirebaseService::KeyRivals;
  static constexpr const char* KeyPreparingArena = Services::FirebaseService::KeyPreparingArena;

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
