#pragma once

#include <string_view>

#include "engine/core/Vector.h"

namespace Gameplay::AI {

enum class BotSkill { Beginner = 0, Average = 1, Pro = 2 };
enum class BotStyle { Hunter = 0, Farmer = 1, Coward = 2, ShowOff = 3 };

// Lower-case names used in death causes and analytics: "beginner", "average", "pro".
std::string_view SkillName(BotSkill skill);
// Lower-case names: "hunter", "farmer", "coward", "showoff".
std::string_view StyleName(BotStyle style);

// What kind of player a bot imitates: its skill with the reaction times, error rates and boost
// habits that go with it, and a style that biases its choice of behaviour. A profile is drawn once
// per bot identity with `Create` and then stays fixed; the bot's brain reads it every frame.
struct BotProfile {
  BotSkill Skill = BotSkill::Average;
  BotStyle Style = BotStyle::Hunter;
  float ReactionDelay = 0.0f;   // seconds between wanting a heading and steering to it
  float ReflexDelay = 0.0f;     // the shorter delay used while the bot is in immediate danger
  float MissChance = 0.0f;      // chance to overlook a danger, decided anew every 0.6 s
  float Overshoot = 0.0f;       // degrees a sharp turn is overdone by
  float Jitter = 0.0f;          // degrees of slow wobble either side of the wanted heading
  float TurnRateScale = 1.0f;   // factor on the bot's base turn rate
  float RetargetSeconds = 0.0f; // how often a chase looks for a nearer target
  Engine::Vector2 BoostBurst;   // minimum and maximum seconds of one boost burst
  Engine::Vector2 BoostRest;    // minimum and maximum seconds of rest between bursts
  int Level = 0;                // shown on the name plate; 0 shows none

  // A profile for `skill`, every value drawn from the skill's range; both delays are scaled by the
  // remote reaction scale.
  static BotProfile Create(BotSkill skill);
  static BotStyle RandomStyle(BotSkill skill);
};

}  // namespace Gameplay::AI
