/*
 * Keeps the arena's bot population changing and reports events through feed lines and emotes.
 * Update grows bots that are out of view, compares the wanted number with the bots present plus
 * the joins pending in joinTimes, spawns those that are due and now and then lets one leave.
 * OnMatchStart prepares each match: it clears pending joins, sets up the ramp and stores the
 * online flag that gates lines and emotes. A bot that kills the player may be stored as a rival
 * and brought back in a later match.
 */
#include "Core/ArenaLife.h"
#include "Settings/StoredSettings.h"

#include <algorithm>
#include <limits>

#include "Gameplay/ArenaTuning.h"
#include "Core/EmoteBubble.h"
#include "Core/GameFlowController.h"
#include "Core/MatchDirector.h"
#include "Gameplay/AI/BotBrain.h"
#include "Gameplay/AI/BotProfile.h"
#include "Gameplay/SnakeActor.h"
#include "UI/KillFeed.h"
#include "engine/core/Mathf.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Core {
namespace {

using Engine::Random;
using Engine::Time;
using Gameplay::SnakeActor;
using Gameplay::AI::BotSkill;

template <std::size_t N>
const char* PickEmote(const std::array<const char*, N>& emotes) {
  // The length comes from the array's type, so the range follows the list when emotes are added.
  return emotes[static_cast<std::size_t>(Random::Range(0, static_cast<int>(N)))];
}

// Points a bot gains per growth tick on average, before its size is taken into account.
float GrowthBase(BotSkill skill) {
  switch (skill) {
    case BotSkill::Pro: return 5.0f;
    case BotSkill::Average: return 3.0f;
    default: return 1.5f;
  }
}

bool IsRival(const SnakeActor& snake) { return snake.Brain && snake.Brain->IsRival; }

}  // namespace

void ArenaLife::Awake() {
  // No bot leaves until a match start with the living arena on sets a real time.
  nextLeaveAt = std::numeric_limits<float>::max();
  joinTimes.reserve(MatchDirector::MaxBots);
}

bool ArenaLife::InMatch() { return GameFlowController::State() == GameState::Playing; }

void ArenaLife::OnMatchStart(bool online) {
  onlineMatch = online;
  // A feed that is already set is kept; otherwise the panel is made once and reused in later
  // matches.
  if (!killFeed && !feed && director && director->leaderboard && Gameplay::ArenaTuning::KillFeed()) {
    killFeed = UI::KillFeed::Create(director->leaderboard);
    if (killFeed) feed = [feedPanel = killFeed](const std::string& text, std::string_view hex) { feedPanel->Add(text, hex); };
  }
  if (killFeed) killFeed->Clear();
  joinTimes.clear();
  const float now = Time::GameTime();
  if (Gameplay::ArenaTuning::LivingArena() && director) {
    // The match opens a little under strength: a target of 20 starts with 17 or 18 bots, and
    // CurrentTarget climbs to 20 over the ramp.
    rampFrom = Engine::Mathf::RoundToInt(Random::Range(0.85f, 0.92f) * static_cast<float>(director->TargetBotCount()));
    director->TrimBots(rampFrom);
    rampStart = now;
    rampEnd = now + Random::Range(25.0f, 40.0f);
    nextLeaveAt = now + Random::Range(25.0f, 45.0f);
  }
  nextJoinLineAt = now + 4.0f;
  // Comes after the trim, so the trim cannot take the rival away again.
  if (online && Gameplay::ArenaTuning::Rivals()) BringRival();
}

int ArenaLife::CurrentTarget() const {
  const int target = director ? director->TargetBotCount() : -1;
  const float now = Time::GameTime();
  if (target < 0 || !Gameplay::ArenaTuning::LivingArena() || now >= rampEnd) return target;
  const float t = rampEnd == rampStart ? 0.0f : Engine::Mathf::Clamp01((now - rampStart) / (rampEnd - rampStart));
  // From 17 towards 20 over 30 s, 10 s in gives 17 + 1 = 18. The upper limit matters when the
  // target falls below the starting number during the ramp.
  return std::min(target, Engine::Mathf::RoundToInt(static_cast<float>(rampFrom) + t * static_cast<float>(target - rampFrom)));
}

void ArenaLife::Update() {
  if (!director || director->TargetBotCount() < 0) return;
  Grow();
  const int wanted = CurrentTarget();
  ScheduleJoins(wanted);
  RunJoins(wanted);
  MaybeLetOneLeave();
}

void ArenaLife::Grow() {
  const float now = Time::GameTime();
  if (now < nextGrowAt) return;
  nextGrowAt = now + 1.0f;
  const int cap = director->BotScoreCap();
  bool grew = false;
  for (SnakeActor* bot : director->Arena.Snakes) {
    // Bots on screen are left out, so none visibly jumps in size.
    if (bot->IsDead || !bot->Brain || bot->Score >= cap || director->IsOnScreen(bot)) continue;
    const float base = GrowthBase(bot->Brain->Profile.Skill);
    const float sizeFactor = 1.0f + std::min(static_cast<float>(bot->Score) / 2000.0f, 2.0f);
    // An average bot with 1000 points has a size factor of 1.5, so it gains 3 * 1.5 = 4.5 times
    // 0.5 to 1.5, which is 2 to 7 points. The factor stops at 3, reached at 4000 points.
    const int gain = Engine::Mathf::RoundToInt(Random::Range(0.5f, 1.5f) * base * sizeFactor);
    if (gain <= 0) continue;
    bot->Score = std::min(cap, bot->Score + gain);
    bot->RecalculateSize();
    grew = true;
  }
  if (grew) director->InvalidateLeaderboard();
}

void ArenaLife::ScheduleJoins(int wanted) {
  const int bots = director->BotCount();
  const int pending = static_cast<int>(joinTimes.size());
  // Pending joins count as bots, so a gap is not filled twice. With 20 wanted, 18 present and 1
  // pending, one join is added and the next update adds none. At most one join is added or dropped
  // per update.
  if (bots + pending < wanted) {
    const float delay = Gameplay::ArenaTuning::LivingArena() ? Random::Range(1.0f, 5.0f) : 0.0f;
    joinTimes.push_back(Time::GameTime() + delay);
  } else if (pending > 0 && wanted < bots + pending) {
    joinTimes.pop_back();
  }
}

void ArenaLife::RunJoins(int wanted) {
  const float now = Time::GameTime();
  // Goes backwards so that erasing an entry does not shift those still to be visited.
  for (int i = static_cast<int>(joinTimes.size()) - 1; i >= 0; --i) {
    if (joinTimes[static_cast<std::size_t>(i)] > now) continue;
    joinTimes.erase(joinTimes.begin() + i);
    // The target may have been met since this join was planned, in which case it is dropped.
    if (director->BotCount() >= wanted) continue;
    SnakeActor* bot = director->SpawnJoiningBot();
    if (bot && InMatch() && now >= nextJoinLineAt && Random::Value() < 0.5f) {
      nextJoinLineAt = now + Random::Range(8.0f, 14.0f);
      Line(bot->DisplayName + " entered the arena", "9FE8A0");
    }
  }
}

void ArenaLife::MaybeLetOneLeave() {
  const float now = Time::GameTime();
  if (!InMatch() || !Gameplay::ArenaTuning::LivingArena() || now < nextLeaveAt) return;
  nextLeaveAt = now + Random::Range(20.0f, 45.0f);
  SnakeActor* bot = director->PickBotThatCanLeave();
  if (!bot) return;
  // Copied first, because the bot must not be used after it is removed.
  const std::string name = bot->DisplayName;
  director->RemoveBot(bot);
  // The replacement is booked at once, so ScheduleJoins sees the place as taken and does not fill
  // it sooner.
  joinTimes.push_back(now + Random::Range(6.0f, 18.0f));
  if (Random::Value() < 0.6f) Line(name + " left the arena", "B9B4D6");
}

void ArenaLife::OnSnakeDied(SnakeActor& victim) {
  SnakeActor* killer = victim.KilledBy;
  if (killer && killer->Brain) killer->Brain->OnKill();
  const float now = Time::GameTime();
  if (!victim.IsPlayer) {
    if (killer && killer->IsPlayer) {
      if (IsRival(victim)) {
        Line("You beat your rival " + victim.DisplayName + "!", "FFD54A");
        // A beaten rival is forgotten, so it will not be brought back in the next match.
        ClearRival();
      } else {
        Line("You ate " + victim.DisplayName, "FFD54A");
      }
      return;
    }
    if (!killer || !InMatch()) return;
    // Kills between bots are reported only when the victim is in view or either snake ranks high,
    // and then at most once every 2.5 s.
    const bool notable = director->IsOnScreen(&victim) || director->IsTopSnake(&victim, 6) || director->IsTopSnake(killer, 6);
    if (notable && now >= nextBotKillLineAt) {
      nextBotKillLineAt = now + 2.5f;
      Line(killer->DisplayName + " ate " + victim.DisplayName, "FFFFFF");
    }
    if (onlineMatch && Gameplay::ArenaTuning::Emotes() && director->IsOnScreen(killer) && now >= nextEmoteAt && Random::Value() < 0.35f) {
      nextEmoteAt = now + Random::Range(6.0f, 12.0f);
      EmoteBubble::Show(killer, PickEmote(KillEmotes));
    }
    return;
  }
  if (!killer) return;
  Line(killer->DisplayName + " ate you", "FF6B6B");
  // Only one rival is stored, so a new killer replaces the earlier one.
  if (killer->Brain && onlineMatch && Gameplay::ArenaTuning::Rivals()) SaveRival(*killer);
}

void ArenaLife::OnCutOff(SnakeActor& bot) {
  const float now = Time::GameTime();
  if (!onlineMatch || !InMatch() || !Gameplay::ArenaTuning::Emotes() || now < nextEmoteAt) return;
  if (Random::Value() > 0.12f || !director->IsOnScreen(&bot)) return;
  // The timer is shared with the kill emotes, so either kind holds back the other.
  nextEmoteAt = now + Random::Range(8.0f, 14.0f);
  EmoteBubble::Show(&bot, PickEmote(CutOffEmotes));
}

void ArenaLife::Line(const std::string& text, std::string_view hex) const {
  // Callers need not check for a feed, an online match or the playing state; a line that fails one
  // of these is dropped.
  if (feed && onlineMatch && InMatch()) feed(text, hex);
}

void ArenaLife::SaveRival(const SnakeActor& killer) {
  Engine::PlayerPrefs::SetString(Settings::PlayerPrefsKeys::RivalName.Name, killer.DisplayName);
  Engine::PlayerPrefs::SetInt(Settings::PlayerPrefsKeys::RivalSkin.Name, killer.SkinIndex);
  Engine::PlayerPrefs::Save();
}

void ArenaLife::ClearRival() {
  Engine::PlayerPrefs::DeleteKey(Settings::PlayerPrefsKeys::RivalName.Name);
  Engine::PlayerPrefs::DeleteKey(Settings::PlayerPrefsKeys::RivalSkin.Name);
  Engine::PlayerPrefs::Save();
}

void ArenaLife::BringRival() {
  const std::string name = Settings::Read(Settings::PlayerPrefsKeys::RivalName);
  // A stored rival turns up in roughly six matches out of ten and stays stored when it does not.
  if (name.empty() || Random::Value() > 0.6f) return;
  if (director && director->MakeRival(name, Settings::Read(Settings::PlayerPrefsKeys::RivalSkin)))
    Line("Your rival " + name + " is in this match", "FF8A65");
}

}  // namespace Core
