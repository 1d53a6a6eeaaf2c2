#pragma once

#include "Gameplay/AI/BotProfile.h"
#include "Settings/PlayerPrefsKeys.h"

namespace Core {

// A persistent estimate of how well the player plays, from 0 to 1, and the mix of bot skills it
// asks for: the flow controller reports every finished life, the bot spawner draws a skill for
// every bot it creates or re-identifies. New players meet a gentle mix for their first lives;
// better players meet more pros. The remote arena tuning can fix the mix or switch matching off.
// Main thread only.
class PlayerSkillRating {
 public:
  static constexpr float DefaultRating = Settings::PlayerPrefsKeys::SkillRating.Default;
  // The first lives always get the easy mix, whatever they scored.
  static constexpr int EasyLives = 5;

  // Shares of new bots per skill; they sum to 1.
  struct Mix {
    float Beginner;
    float Average;
    float Pro;
  };

  PlayerSkillRating() = delete;

  // The stored rating in [0, 1]; a stored value that is not a finite number reads as the default,
  // so a damaged store cannot poison the mix or the next report.
  static float Rating();
  // Lives reported so far (a negative stored count reads as 0).
  static int Lives();
  // Moves the rating a quarter of the way toward this life's value and counts the life; both are
  // stored and saved at once.
  static void ReportLife(int score, int kills, float seconds);
  static Mix BotMix();
  // One uniform draw against `BotMix`.
  static Gameplay::AI::BotSkill RandomSkill();
};

}  // namespace Core
