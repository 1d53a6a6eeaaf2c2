#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace Gameplay {
class SnakeActor;
}

namespace UI {
class KillFeed;
}

namespace Core {

class MatchDirector;

// Makes the bot arena feel like a live online room: replacement bots join a few seconds after
// others die, bots now and then leave and others join, unseen bots grow as if eating, the room
// fills up over the first half minute of a match, arena events become kill-feed lines and emote
// bubbles, and the bot that killed the player may come back as a rival in a later online match.
// Joins, leaves, growth and the ramp run in every match; lines, emotes and rivals only online.
class ArenaLife : public Engine::Component {
 public:
  // Where feed lines go: the text and its colour as six hex digits.
  using FeedWriter = std::function<void(const std::string& text, std::string_view hex)>;

  static constexpr std::array<const char*, 7> KillEmotes{"gg", "ez", "yum", "lol", "nice", "too easy", "gotcha"};
  static constexpr std::array<const char*, 5> CutOffEmotes{"hey!", "!!", "watch it", "rude", "oops"};

  MatchDirector* director = nullptr;
  // Where lines go: the kill feed once a match created it (empty without a leaderboard, when
  // lines are dropped); tests may install their own writer.
  FeedWriter feed;

  void Awake() override;
  void Update() override;

  void OnMatchStart(bool online);
  void OnSnakeDied(Gameplay::SnakeActor& victim);
  void OnCutOff(Gameplay::SnakeActor& bot);

  static bool InMatch();
  int CurrentTarget() const;
  const std::vector<float>& JoinTimes() const { return joinTimes; }

 private:
  void Grow();
  void ScheduleJoins(int wanted);
  void RunJoins(int wanted);
  void MaybeLetOneLeave();
  void Line(const std::string& text, std::string_view hex) const;
  void SaveRival(const Gameplay::SnakeActor& killer);
  void ClearRival();
  void BringRival();

  UI::KillFeed* killFeed = nullptr;
  std::vector<float> joinTimes;
  float rampStart = 0.0f;
  float rampEnd = -1.0f;
  int rampFrom = 0;
  float nextLeaveAt;
  float nextJoinLineAt = 0.0f;
  float nextBotKillLineAt = 0.0f;
  float nextEmoteAt = 0.0f;
  bool onlineMatch = false;
  float nextGrowAt = 0.0f;
};

}  // namespace Core
