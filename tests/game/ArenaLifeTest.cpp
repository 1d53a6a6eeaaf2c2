/*
 * Checks the life of the arena around a match: how the room fills, how dead bots are replaced,
 * what the feed says, how bots out of view grow, how a rival is remembered and when emotes show.
 * Settings switches go in before the population, then a match is started and its effects are read
 * from the feed lines, the departures, the stored preferences and the emote children of the
 * snakes. Some tests run real frames. Others move the clock by hand and call the arena life's
 * handlers directly, so that nothing but the handler under test can change the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Core/EmoteBubble.h"
#include "Settings/PlayerPrefsKeys.h"
#include "Gameplay/AI/BotBrain.h"
#include "LivingArenaFixture.h"
#include "SnakePlacement.h"
#include "engine/core/Mathf.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/render/TextMesh.h"

namespace {

using Core::ArenaLife;
using Core::GameFlowController;
using Core::GameState;
using Engine::PlayerPrefs;
using Engine::Time;
using Engine::Vector2;
using Gameplay::SnakeActor;

// The length test must come first: the sizes are unsigned, so a text shorter than the ending would
// wrap the subtraction round to a huge offset and `compare` would throw.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Emotes are child objects of the snake. One marked destroyed can still be in the child list until
// it is cleared away, so it is left out of the count.
int EmotesOn(const SnakeActor& snake) {
  int count = 0;
  for (const Engine::GameObject* child : snake.GetGameObject().Children()) {
    if (child->Name() == "Emote" && !child->IsDestroyed()) ++count;
  }
  return count;
}

class ArenaLifeTest : public LivingArenaFixture {
 protected:
  // A bot of the population moved right next to the player, where the view box is.
  SnakeActor* BotBesidePlayer(std::size_t which, Vector2 offset) {
    // `which` is not checked, so the population must hold more than `which` bots. The offset is
    // taken from the player's head at the time of the call.
    SnakeActor* bot = Bots()[which];
    Place(bot, director->Arena.Player->HeadPosition + offset);
    return bot;
  }

  // Leaves the settings as an earlier online defeat would. Call it before `StartMatch`, since the
  // rival is brought in as the match starts.
  void StoreRival(const std::string& name, int skin) {
    PlayerPrefs::SetString(Settings::PlayerPrefsKeys::RivalName.Name, name);
    PlayerPrefs::SetInt(Settings::PlayerPrefsKeys::RivalSkin.Name, skin);
  }

  // Gives the first snake in the arena's list with this name, or null when it is absent, which the
  // rival tests take to mean that the rival did not come.
  SnakeActor* Named(const std::string& name) const {
    for (SnakeActor* snake : director->Arena.Snakes) {
      if (snake->DisplayName == name) return snake;
    }
    return nullptr;
  }
};

struct RampCase {
  bool livingArena;
};

class RampTest : public ArenaLifeTest, public ::testing::WithParamInterface<RampCase> {};

TEST_P(RampTest, AMatchStartsWithAThinnerRoomThatFillsUpWithinHalfAMinute) {
  const bool living = GetParam().livingArena;
  if (!living) Remote->Set(Gameplay::ArenaTuning::KeyLivingArena, "false");
  Populate(74);
  Seconds(6);

  StartMatch(false);
  const int start = director->BotCount();
  // The living room opens 6 to 11 bots short of the full 74; with the switch off it must be full
  // at once.
  if (living) {
    EXPECT_GE(start, 63);
    EXPECT_LE(start, 68);
  } else {
    EXPECT_EQ(start, 74);
  }

  // Bots keep killing each other all the while, about one a second, so the room is full only
  // between deaths: it is never more short than the bots whose replacements are still due.
  const float startedAt = Time::GameTime();
  // A negative value means that the target has not reached 74 yet. Only the first frame that sees
  // 74 is recorded, so later frames cannot move it.
  float fullAt = -1.0f;
  int overTarget = 0;
  int shortFrames = 0;
  WatchedSeconds(50.0f, [&] {
    const float now = Time::GameTime() - startedAt;
    const int bots = director->BotCount();
    if (bots > life->CurrentTarget()) ++overTarget;
    if (fullAt < 0.0f && life->CurrentTarget() == 74) fullAt = now;
    // Shortfalls count only from 5.1 s after the target first reached 74, which gives the last
    // places time to fill. With 71 bots the room is 3 short, and that passes only if at least 3
    // recent departures account for it.
    if (fullAt >= 0.0f && now > fullAt + 5.1f && 74 - bots > RecentlyGone(5.25f, 18.25f)) ++shortFrames;
  });
  EXPECT_EQ(overTarget, 0);
  EXPECT_EQ(shortFrames, 0);
  if (living) {
    // The wanted count rounds up to 74 a little before the ramp's end.
    EXPECT_GE(fullAt, 23.0f);
    EXPECT_LE(fullAt, 40.0f);
  } else {
    // Without the ramp the target is 74 from the start, so the first watched frame records it. A
    // frame lasts about 0.0167 s, and 0.02 leaves no room for a second one.
    EXPECT_LT(fullAt, 0.02f);
  }
  // Guards against an empty pass: the two zero counts above mean little unless bots really came
  // and went during the 50 seconds.
  EXPECT_GT(Departures.size(), 20u);
}

INSTANTIATE_TEST_SUITE_P(Switch, RampTest, ::testing::Values(RampCase{true}, RampCase{false}));

struct ReplacementCase {
  bool livingArena;
  float earliest;
  float latest;
};

class ReplacementTest : public ArenaLifeTest, public ::testing::WithParamInterface<ReplacementCase> {};

TEST_P(ReplacementTest, ADeadBotIsReplacedBySmallNewcomerInTheMenuArena) {
  const ReplacementCase c = GetParam();
  if (!c.livingArena) Remote->Set(Gameplay::ArenaTuning::KeyLivingArena, "false");
  Populate(6);
  director->SetBotCount(6);
  ASSERT_EQ(director->BotCount(), 6);
  for (int trial = 0; trial < 6; ++trial) {
    // Ids are handed out in rising order, so a bot with an id above this one was created after the
    // death and must be the replacement.
    const int lastId = SnakeActor::nextId - 1;
    SnakeActor* victim = Bots()[static_cast<std::size_t>(trial) % 6];
    victim->IsDead = true;
    // The flag is set between frames and acted on in the next one, so the death is dated one frame
    // ahead. A replacement in that same frame then has a delay of 0, which is what the
    // switched-off case demands.
    const float diedAt = Time::GameTime() + 1.0f / 60.0f;
    SnakeActor* newcomer = nullptr;
    // Six seconds is beyond the longest permitted delay, so a missing replacement ends the loop
    // and fails the assertion below instead of hanging the test.
    while (!newcomer && Time::GameTime() - diedAt < 6.0f) {
      Frames(1);
      for (SnakeActor* bot : Bots()) {
        if (bot->Id > lastId) newcomer = bot;
      }
    }
    ASSERT_NE(newcomer, nullptr);
    const float delay = Time::GameTime() - diedAt;
    EXPECT_GE(delay, c.earliest - 0.001f);
    EXPECT_LE(delay, c.latest + 0.001f);
    EXPECT_GE(newcomer->Score, 10);
    EXPECT_LT(newcomer->Score, 60);
    EXPECT_NE(newcomer->Brain, nullptr);
    EXPECT_TRUE(Lines.empty());
    // Let the count settle before the next death.
    Seconds(0.5f);
    // Puts the population back to six, so that the next trial's index is valid and its newcomer is
    // not mixed up with another change in the count.
    director->SetBotCount(6);
  }
}

// The upper limit has one frame added because a delay of up to 5 s can run out between two frames
// and is then noticed in the later one. The switched-off case allows no delay at all.
INSTANTIATE_TEST_SUITE_P(Switch, ReplacementTest,
                         ::testing::Values(ReplacementCase{true, 1.0f, 5.0f + 1.0f / 60.0f},
                                           ReplacementCase{false, 0.0f, 0.0f}));

struct ModeCase {
  bool online;
};

class MatchModeTest : public ArenaLifeTest, public ::testing::WithParamInterface<ModeCase> {};

// A minute and a half of a match, watched from the camera: bots join, leave and grow in either
// mode, but only an online match writes lines or shows emotes.
TEST_P(MatchModeTest, OnlyOnlineMatchesTalkAboutTheArena) {
  const bool online = GetParam().online;
  Populate(40);
  StartMatch(online);
  SetPlayerAside();
  LookAt({50, 50});
  std::set<std::string> arrived;
  int emoteFrames = 0;
  WatchedSeconds(90.0f, [&] {
    for (const SnakeActor* bot : Bots()) {
      // The exact comparison of floats is intended: a bot made in this frame carries this frame's
      // game time unchanged. The callback has to run in each frame, or arrivals would be missed.
      if (bot->SpawnTime == Time::GameTime()) arrived.insert(bot->DisplayName);
      emoteFrames += EmotesOn(*bot) > 0 ? 1 : 0;
    }
  });

  std::set<std::string> left;
  int deaths = 0;
  for (const Departure& d : Departures) {
    // Bots that went without dying are kept by name, to be matched with the feed. Deaths are only
    // counted, as they have lines of another kind.
    if (!d.Died) left.insert(d.Name);
    deaths += d.Died ? 1 : 0;
  }
  EXPECT_GE(left.size(), 1u);
  EXPECT_GE(arrived.size(), left.size());
  EXPECT_GT(deaths, 0);

  if (!online) {
    EXPECT_TRUE(Lines.empty());
    EXPECT_EQ(emoteFrames, 0);
    return;
  }
  int joinLines = 0;
  int leaveLines = 0;
  for (const FeedLine& line : Lines) {
    if (EndsWith(line.Text, " entered the arena")) {
      EXPECT_EQ(line.Hex, "9FE8A0");
      // The ending " entered the arena" is 18 characters long and " left the arena" 15, so cutting
      // them off leaves the bare name. "Bob entered the arena" has 21 characters, which leaves the
      // 3 of "Bob".
      EXPECT_TRUE(arrived.contains(line.Text.substr(0, line.Text.size() - 18))) << line.Text;
      ++joinLines;
    } else if (EndsWith(line.Text, " left the arena")) {
      EXPECT_EQ(line.Hex, "B9B4D6");
      EXPECT_TRUE(left.contains(line.Text.substr(0, line.Text.size() - 15))) << line.Text;
      ++leaveLines;
    } else {
      // With the player set aside, the remaining lines can only be about one bot eating another,
      // and those are white.
      EXPECT_NE(line.Text.find(" ate "), std::string::npos) << line.Text;
      EXPECT_EQ(line.Hex, "FFFFFF");
    }
  }
  EXPECT_GT(joinLines, 0);
  // A departure may go without a line, so the number of names that left is an upper limit and not
  // the expected count.
  EXPECT_LE(leaveLines, static_cast<int>(left.size()));
}

INSTANTIATE_TEST_SUITE_P(Modes, MatchModeTest, ::testing::Values(ModeCase{true}, ModeCase{false}));

// No frames run in the loop, so nothing moves or eats. A change in score can then come only from
// the `Update` calls, and the bots on screen stay the same throughout.
TEST_F(ArenaLifeTest, UnseenBotsGrowEverySecondUpToTheCap) {
  Populate(0);
  LookAt({50, 50});
  director->SetBotCount(60);
  std::vector<SnakeActor*> bots = Bots();
  SnakeActor* seen = bots[0];
  Place(seen, {50, 50});
  // Growth is for bots with a brain, so this one has to stay at 500 although it is out of view.
  SnakeActor* brainless = AddBot({10, 10}, 0, 500);
  SnakeActor* nearCap = bots[1];
  const int cap = director->BotScoreCap();
  // Starts three points below the cap and must end exactly on it, which shows that a gain is cut
  // off at the cap and not added whole.
  SetScore(nearCap, cap - 3);
  SnakeActor* atCap = bots[2];
  SetScore(atCap, cap);
  for (std::size_t i = 3; i < bots.size(); ++i) SetScore(bots[i], static_cast<int>(i) * 50);

  std::map<const SnakeActor*, int> before;
  const auto remember = [&] {
    for (const SnakeActor* snake : director->Arena.Snakes) before[snake] = snake->Score;
  };
  int lowest = 1000;
  int highest = 0;
  for (int second = 0; second < 20; ++second) {
    remember();
    Clock(1.0);
    life->Update();
    // The second call comes at the same clock time and must add nothing. If it paid out again,
    // gains would go over the upper limit checked below.
    life->Update();
    for (std::size_t i = 3; i < bots.size(); ++i) {
      const SnakeActor& bot = *bots[i];
      const int gain = bot.Score - before[&bot];
      const float base = bot.Brain->Profile.Skill == Gameplay::AI::BotSkill::Pro
                             ? 5.0f
                             : (bot.Brain->Profile.Skill == Gameplay::AI::BotSkill::Average ? 3.0f : 1.5f);
      // Bigger bots grow faster: the factor is 1 at score 0, 1.5 at 1000 and stops at 3 from 4000
      // on. A Pro at 1000 has 5 * 1.5 = 7.5 as its middle value, so its gain must lie between 4
      // and 11.
      const float size = 1.0f + std::min(static_cast<float>(before[&bot]) / 2000.0f, 2.0f);
      if (director->IsOnScreen(&bot)) {
        EXPECT_EQ(gain, 0);
        continue;
      }
      EXPECT_GE(gain, Engine::Mathf::RoundToInt(0.5f * base * size)) << bot.DisplayName;
      EXPECT_LE(gain, Engine::Mathf::RoundToInt(1.5f * base * size)) << bot.DisplayName;
      EXPECT_LE(bot.Score, cap);
      EXPECT_EQ(bot.Scale, SnakeActor::ScaleForScore(bot.Score));
      lowest = std::min(lowest, gain);
      highest = std::max(highest, gain);
    }
    EXPECT_EQ(seen->Score, before[seen]);
    EXPECT_EQ(brainless->Score, 500);
    EXPECT_EQ(atCap->Score, cap);
    EXPECT_EQ(nearCap->Score, cap);
  }
  // Even the slowest case gains a point: at score 150 the lowest skill gives at least 0.5 * 1.5 *
  // 1.075 = 0.81, which rounds to 1. A gain above 12 needs the size factor, since a Pro without it
  // would stop at about 8.
  EXPECT_GE(lowest, 1);
  EXPECT_LE(highest, 22);
  EXPECT_GT(highest, 12);
}

TEST_F(ArenaLifeTest, TheStoredRivalComesBackToSixOnlineMatchesInTen) {
  Populate(20);
  StoreRival("Nemesis", 9);
  int brought = 0;
  constexpr int Matches = 60;
  for (int match = 0; match < Matches; ++match) {
    Lines.clear();
    StartMatch(true);
    SnakeActor* rival = Named("Nemesis");
    if (rival) {
      ++brought;
      EXPECT_TRUE(rival->Brain->IsRival);
      EXPECT_EQ(rival->SkinIndex, 9);
      ASSERT_EQ(Lines.size(), 1u);
      EXPECT_EQ(Lines[0].Text, "Your rival Nemesis is in this match");
      EXPECT_EQ(Lines[0].Hex, "FF8A65");
    } else {
      EXPECT_TRUE(Lines.empty());
    }
    // The player dies with no killer named, so the stored rival is not replaced and the next match
    // draws on the same name.
    director->Arena.Player->IsDead = true;
    Frames(1);
    GameFlowController::SetState(GameState::Menu);
  }
  // The rival comes by chance, about 36 times in 60. The limits of 24 and 48 are wide enough for
  // the spread and still tell this from coming rarely or nearly every time.
  EXPECT_GE(brought, Matches * 4 / 10);
  EXPECT_LE(brought, Matches * 8 / 10);
  EXPECT_EQ(PlayerPrefs::GetString(Settings::PlayerPrefsKeys::RivalName.Name), "Nemesis");
}

TEST_F(ArenaLifeTest, NoRivalOfflineOrWithRivalsOff) {
  Populate(20);
  StoreRival("Nemesis", 9);
  for (int match = 0; match < 10; ++match) {
    StartMatch(false);
    EXPECT_EQ(Named("Nemesis"), nullptr);
    director->Arena.Player->IsDead = true;
    Frames(1);
  }
  Remote->Set(Gameplay::ArenaTuning::KeyRivals, "false");
  // Matches have already run with rivals on, so the tuning is reset here for the changed switch to
  // take effect.
  Gameplay::ArenaTuning::ResetForTests();
  for (int match = 0; match < 10; ++match) {
    StartMatch(true);
    EXPECT_EQ(Named("Nemesis"), nullptr);
    director->Arena.Player->IsDead = true;
    Frames(1);
  }
  // The lines are not cleared in between, so this covers both the offline matches and those with
  // rivals off.
  EXPECT_TRUE(Lines.empty());
}

TEST_F(ArenaLifeTest, BeatingTheRivalEndsTheRivalry) {
  Populate(20);
  StoreRival("Nemesis", 9);
  StartMatch(true);
  SnakeActor* rival = Named("Nemesis");
  // The match brings the rival only some of the time. Making it by hand otherwise lets the test go
  // on whichever way the draw went.
  if (!rival) rival = director->MakeRival("Nemesis", 9);
  ASSERT_NE(rival, nullptr);
  Lines.clear();

  rival->IsDead = true;
  rival->KilledBy = director->Arena.Player;
  Frames(1);

  ASSERT_FALSE(Lines.empty());
  EXPECT_EQ(Lines[0].Text, "You beat your rival Nemesis!");
  EXPECT_EQ(Lines[0].Hex, "FFD54A");
  // Both keys must go together, since a name without its skin, or the reverse, would leave half a
  // rival in the settings.
  EXPECT_FALSE(PlayerPrefs::HasKey(Settings::PlayerPrefsKeys::RivalName.Name));
  EXPECT_FALSE(PlayerPrefs::HasKey(Settings::PlayerPrefsKeys::RivalSkin.Name));

  // An ordinary bot eaten next must get the plain line, which shows that the rival's wording was
  // tied to that bot and not to the player's kills in general.
  SnakeActor* other = Bots()[0];
  const std::string name = other->DisplayName;
  other->IsDead = true;
  other->KilledBy = director->Arena.Player;
  Lines.clear();
  Frames(1);
  ASSERT_FALSE(Lines.empty());
  EXPECT_EQ(Lines[0].Text, "You ate " + name);
  EXPECT_EQ(Lines[0].Hex, "FFD54A");
}

struct PlayerDeathCase {
  const char* name;
  bool online;
  bool rivalsOn;
  bool byBot;
  bool stored;
  bool line;
};

class PlayerDeathTest : public ArenaLifeTest, public ::testing::WithParamInterface<PlayerDeathCase> {};

TEST_P(PlayerDeathTest, AnOnlineKillerBecomesTheRival) {
  const PlayerDeathCase c = GetParam();
  if (!c.rivalsOn) Remote->Set(Gameplay::ArenaTuning::KeyRivals, "false");
  Populate(20);
  StartMatch(c.online);
  SnakeActor* killer = Bots()[3];
  // Name and skin are copied before the frame runs, because the killer could itself be gone by the
  // time they are compared.
  const std::string name = killer->DisplayName;
  const int skin = killer->SkinIndex;
  Lines.clear();

  director->Arena.Player->IsDead = true;
  director->Arena.Player->KilledBy = c.byBot ? killer : nullptr;
  Frames(1);

  EXPECT_EQ(PlayerPrefs::HasKey(Settings::PlayerPrefsKeys::RivalName.Name), c.stored);
  if (c.stored) {
    EXPECT_EQ(PlayerPrefs::GetString(Settings::PlayerPrefsKeys::RivalName.Name), name);
    EXPECT_EQ(PlayerPrefs::GetInt(Settings::PlayerPrefsKeys::RivalSkin.Name, -1), skin);
  }
  // The line is written in the frame the match ends, while the state is still Playing.
  const bool lined = !Lines.empty() && Lines[0].Text == name + " ate you" && Lines[0].Hex == "FF6B6B";
  EXPECT_EQ(lined, c.line);
}

// Storing and reporting are separate: with rivals off the killer's line is still written but
// nothing is saved. A death at the wall has no killer, so it gives neither.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerDeathTest,
                         ::testing::Values(PlayerDeathCase{"online", true, true, true, true, true},
                                           PlayerDeathCase{"offline", false, true, true, false, false},
                                           PlayerDeathCase{"rivals_off", true, false, true, false, true},
                                           PlayerDeathCase{"wall", true, true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArenaLifeTest, BotKillsAreReportedWhenSeenOrAtTheTopAtMostEveryTwoAndAHalfSeconds) {
  Populate(20);
  StartMatch(true);
  // Stopping the time scale holds the snakes where they are placed, and the intervals between
  // lines are then made by moving the clock by hand.
  Time::SetTimeScale(0);
  SnakeActor* killer = BotBesidePlayer(0, {3, 3});
  std::vector<SnakeActor*> bots = Bots();
  // No bot keeps more than 1000 points, so the 100000 given to a victim further down is sure to
  // put it at the top.
  for (SnakeActor* bot : bots) bot->Score = std::min(bot->Score, 1000);
  killer->Score = 200;
  Frames(1);
  Lines.clear();

  // A victim seen on screen, killed by a bot.
  SnakeActor* seenVictim = BotBesidePlayer(1, {-3, -3});
  seenVictim->KilledBy = killer;
  // The handler is called directly and the victim is not marked dead, so the same snake can be
  // reported again and again.
  life->OnSnakeDied(*seenVictim);
  ASSERT_EQ(Lines.size(), 1u);
  EXPECT_EQ(Lines[0].Text, killer->DisplayName + " ate " + seenVictim->DisplayName);
  EXPECT_EQ(Lines[0].Hex, "FFFFFF");

  // Another within 2.5 s stays quiet.
  Clock(2.4);
  life->OnSnakeDied(*seenVictim);
  EXPECT_EQ(Lines.size(), 1u);
  // This makes 2.6 s since the reported kill. The quiet call at 2.4 s must not restart the
  // interval, or this one would be only 0.2 s into a new one.
  Clock(0.2);
  life->OnSnakeDied(*seenVictim);
  EXPECT_EQ(Lines.size(), 2u);

  // Unseen and outside the top six: nobody hears of it. At the top: reported.
  Clock(3.0);
  SnakeActor* unseen = bots[5];
  Place(unseen, {90, 90});
  unseen->KilledBy = bots[6];
  Place(bots[6], {90, 80});
  // The killer is made small and put far away as well, so neither snake of the pair gives a reason
  // for a line.
  bots[6]->Score = 20;
  unseen->Score = 20;
  life->OnSnakeDied(*unseen);
  EXPECT_EQ(Lines.size(), 2u);
  unseen->Score = 100000;
  life->OnSnakeDied(*unseen);
  EXPECT_EQ(Lines.size(), 3u);

  // A wall death is never a line, nor an emote.
  Clock(3.0);
  const int emotes = EmotesOn(*killer);
  seenVictim->KilledBy = nullptr;
  // Emotes come by chance, so one silent death would prove little. The steps of 13 s outlast the
  // interval between lines, which leaves the missing killer as the reason for the silence.
  for (int i = 0; i < 50; ++i) {
    Clock(13.0);
    life->OnSnakeDied(*seenVictim);
  }
  EXPECT_EQ(Lines.size(), 3u);
  EXPECT_EQ(EmotesOn(*killer), emotes);
  for (const SnakeActor* bot : director->Arena.Snakes) EXPECT_EQ(EmotesOn(*bot), 0);
}

struct EmoteCase {
  const char* name;
  bool online;
  bool emotesOn;
};

class EmoteRateTest : public ArenaLifeTest, public ::testing::WithParamInterface<EmoteCase> {};

// Kills and cut-offs by two bots beside the player, every quarter second for ten minutes.
TEST_P(EmoteRateTest, EmotesKeepTheirDistance) {
  const EmoteCase c = GetParam();
  if (!c.emotesOn) Remote->Set(Gameplay::ArenaTuning::KeyEmotes, "false");
  Populate(20);
  StartMatch(c.online);
  Time::SetTimeScale(0);
  SnakeActor* killer = BotBesidePlayer(0, {3, 3});
  SnakeActor* cutter = BotBesidePlayer(1, {-3, 3});
  SnakeActor* victim = BotBesidePlayer(2, {3, -3});
  victim->KilledBy = killer;
  Frames(1);

  struct Shown {
    float at;
    bool kill;
  };
  std::vector<Shown> shown;
  int killEmotes = EmotesOn(*killer);
  int cutEmotes = EmotesOn(*cutter);
  // 2400 steps of a quarter second make the ten minutes. Kills fall on even steps and cut-offs on
  // odd ones, so the chances come far more often than emotes may show.
  for (int step = 0; step < 4 * 600; ++step) {
    Clock(0.25);
    if (step % 2 == 0) {
      life->OnSnakeDied(*victim);
    } else {
      life->OnCutOff(*cutter);
    }
    // No frames run here to clear old bubbles away, so a new emote is recognised by a rise in the
    // count and not by one being present.
    if (EmotesOn(*killer) > killEmotes) shown.push_back({Time::GameTime(), true});
    if (EmotesOn(*cutter) > cutEmotes) shown.push_back({Time::GameTime(), false});
    killEmotes = EmotesOn(*killer);
    cutEmotes = EmotesOn(*cutter);
  }

  if (!c.online || !c.emotesOn) {
    EXPECT_TRUE(shown.empty());
    return;
  }
  int kills = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    kills += shown[i].kill ? 1 : 0;
    if (i == 0) continue;
    const float gap = shown[i].at - shown[i - 1].at;
    // The wait depends on the emote before, not the one now shown: at least 6 s after a kill and 8
    // s after a cut-off. The upper limit shows that emotes keep coming.
    EXPECT_GE(gap, shown[i - 1].kill ? 6.0f : 8.0f);
    EXPECT_LE(gap, 20.0f);
  }
  EXPECT_GT(kills, 10);
  EXPECT_GT(static_cast<int>(shown.size()) - kills, 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, EmoteRateTest,
                         ::testing::Values(EmoteCase{"online", true, true}, EmoteCase{"offline", false, true},
                                           EmoteCase{"emotes_off", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArenaLifeTest, AnEmoteRisesAboveItsBotAndGoesAfterItsTime) {
  Populate(6);
  SnakeActor* bot = Bots()[0];
  Core::EmoteBubble* bubble = Core::EmoteBubble::Show(bot, "gg");
  ASSERT_NE(bubble, nullptr);
  const Engine::TextMesh& plate = *bot->NamePlate;
  EXPECT_EQ(bubble->mesh->Text, "gg");
  EXPECT_EQ(bubble->GetGameObject().Name(), "Emote");
  EXPECT_EQ(bubble->mesh->FontSize, plate.FontSize);
  EXPECT_FLOAT_EQ(bubble->mesh->CharacterSize, 1.1f * plate.CharacterSize);
  EXPECT_EQ(bubble->mesh->SortingLayer, plate.SortingLayer);
  EXPECT_EQ(bubble->mesh->SortingOrder, plate.SortingOrder + 1);
  EXPECT_FLOAT_EQ(bubble->until - Time::GameTime(), Core::EmoteBubble::Lifetime);

  const float shownAt = Time::GameTime();
  for (int frame = 0; frame < 90; ++frame) {
    Frames(1);
    const Engine::Vector3 at = bubble->GetTransform().Position();
    const float rise = 0.25f * (Time::GameTime() - shownAt);
    EXPECT_NEAR(at.x, bot->HeadPosition.x, 1e-4f);
    // The bubble follows the head, clears it by more for a bigger snake and climbs a quarter unit
    // a second. For a scale of 1, after 1.5 s, it is 1.1 + 0.4 + 0.375 = 1.875 above the head.
    EXPECT_NEAR(at.y, bot->HeadPosition.y + 1.1f + 0.4f * bot->Scale + rise, 1e-4f);
    EXPECT_EQ(at.z, -1.0f);
    ASSERT_EQ(EmotesOn(*bot), 1);
  }
  // The bubble was there for all 90 frames, or 1.5 s, and has to be gone by about 1.7 s.
  Seconds(0.2f);
  EXPECT_EQ(EmotesOn(*bot), 0);

  // A snake made outside the scene has nothing to carry a bubble, so `Show` must answer null for
  // it just as for no snake.
  SnakeActor bare;
  EXPECT_EQ(Core::EmoteBubble::Show(nullptr, "gg"), nullptr);
  EXPECT_EQ(Core::EmoteBubble::Show(&bare, "gg"), nullptr);
}

TEST_F(ArenaLifeTest, AnEmoteGoesWithItsBotWhetherItDiesOrLeaves) {
  Populate(6);
  std::vector<SnakeActor*> bots = Bots();
  Core::EmoteBubble::Show(bots[0], "gg");
  Core::EmoteBubble::Show(bots[1], "oops");
  Frames(2);
  const std::size_t objects = runtime->GetScene().ObjectCount();

  // The two ways out are taken in the same frame: one bot dies and the other is removed alive.
  // Both bubbles must go with their owners.
  bots[0]->IsDead = true;
  director->RemoveBot(bots[1]);
  Frames(1);
  EXPECT_EQ(runtime->GetScene().Find("Emote"), nullptr);
  EXPECT_LT(runtime->GetScene().ObjectCount(), objects);
  // Two more seconds run past the bubbles' lifetime, so that anything still holding on to a
  // removed snake or bubble would be used here.
  Frames(120);
}

}  // namespace
