/*
 * Checks how the match director fills, trims, names and scores its bots, by running it inside a
 * living arena and reading the snakes back. Many tests start from QuietBots, which gives equal,
 * old, unseen bots, so that one changed score, age or position decides the result. Remote values
 * are set before Populate, and the camera is moved before the call that depends on what it sees.
 * Where the director picks at random, a test repeats the call and checks the range or the set of
 * values it met. The last test needs no fixture: it builds a bare director with no snake template.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Core/PlayerSkillRating.h"
#include "Customization/SkinCatalog.h"
#include "Gameplay/AI/BotBrain.h"
#include "Gameplay/AI/BotProfile.h"
#include "Gameplay/Pellet.h"
#include "LivingArenaFixture.h"
#include "SnakePlacement.h"
#include "engine/core/Scene.h"
#include "engine/render/TextMesh.h"

namespace {

using Core::GameFlowController;
using Engine::Time;
using Engine::Vector2;
using Gameplay::SnakeActor;
using Gameplay::AI::BotSkill;
using Gameplay::AI::BotStyle;

// The leading space is part of the tag, because the expected plate text is the bot's name with
// this appended directly.
constexpr const char* RivalTag = " <color=#FF8A65>(rival)</color>";

// Built by hand rather than taken from the game, so a change to the plate's size, colour or
// spacing shows up as a failed comparison.
std::string LevelTag(int level) { return " <size=20><color=#FFFFFFB0>Lv" + std::to_string(level) + "</color></size>"; }

// True when the head lies beyond the camera's rectangle grown by `widen` on all four sides. The
// comparisons are strict, so a head exactly on the grown edge still counts as inside.
bool HeadOutsideView(const SnakeActor& snake, float widen) {
  const Vector2 h = snake.HeadPosition;
  return h.x < SnakeActor::ViewMinX - widen || h.x > SnakeActor::ViewMaxX + widen || h.y < SnakeActor::ViewMinY - widen ||
         h.y > SnakeActor::ViewMaxY + widen;
}

class BotPopulationTest : public LivingArenaFixture {
 protected:
  // Makes the snake `seconds` old, rounding towards older so that a whole number of seconds holds.
  static void Age(SnakeActor* snake, float seconds) {
    const float now = Time::GameTime();
    // The subtraction rounds to the nearest float, so the age computed back from it can come out a
    // hair under `seconds`. The loop then steps SpawnTime down one float at a time until the age
    // holds, which tests at an exact limit, such as 40 seconds, depend on.
    snake->SpawnTime = now - seconds;
    while (now - snake->SpawnTime < seconds) snake->SpawnTime = std::nextafter(snake->SpawnTime, -1e9f);
  }

  // Compares addresses without reading through the pointer, so it can be asked about a bot that
  // has already been removed.
  bool InArena(const SnakeActor* snake) const {
    return std::find(director->Arena.Snakes.begin(), director->Arena.Snakes.end(), snake) != director->Arena.Snakes.end();
  }

  // `count` bots far from the camera, all old enough to leave, scored low and equal.
  std::vector<SnakeActor*> QuietBots(int count, int score = 100) {
    // Starting from zero and moving the camera before the spawn means that each bot returned comes
    // from the one SetBotCount call. The age of 60 is well past the 40 seconds a bot needs before
    // it may leave.
    Populate(0);
    LookAt({-500, -500});
    director->SetBotCount(count);
    std::vector<SnakeActor*> bots = Bots();
    for (SnakeActor* bot : bots) {
      SetScore(bot, score);
      Age(bot, 60);
    }
    return bots;
  }

  // Counts the pellets of the Remains kind. Tests compare it before and after a removal to show
  // that a removed bot, unlike one that died, leaves nothing behind.
  int Remains() const { return arena.PelletField->CountPellets(Gameplay::Pellet::PelletKind::Remains); }
};

// One remote text and the two counts it must lead to. The text holds the online count first, then
// the offline one, separated by a comma.
struct BotCountCase {
  const char* remote;  // nullptr: no remote value
  int online;
  int offline;
};

class BotCountTest : public BotPopulationTest, public ::testing::WithParamInterface<BotCountCase> {};

// Populate leaves the director in offline mode, so the target equals the offline count until
// SetBotCountForMode(true) switches over.
TEST_P(BotCountTest, TheRemoteBotCountsAreClampedAndTheMenuRunsTheNormalPopulation) {
  const BotCountCase c = GetParam();
  if (c.remote) Remote->Set(Services::FirebaseService::KeyBotCount, c.remote);
  Populate(74);

  EXPECT_EQ(director->OnlineBotCount(), c.online);
  EXPECT_EQ(director->OfflineBotCount(), c.offline);
  EXPECT_EQ(director->TargetBotCount(), c.offline);
  // A few bots may die in their first frame; the living arena replaces them.
  EXPECT_LE(director->BotCount(), c.offline);
  // Integer arithmetic: 74 * 4 / 5 gives 59, so up to 15 first-frame deaths are tolerated. For an
  // offline count of 0 both bounds are 0.
  EXPECT_GE(director->BotCount(), c.offline * 4 / 5);

  director->SetBotCountForMode(true);
  EXPECT_EQ(director->BotCount(), c.online);
  // The list must have room for the online bots and one more snake, 121 places when the count is
  // clamped to 120.
  EXPECT_GE(director->Arena.Snakes.capacity(), static_cast<std::size_t>(c.online) + 1);
}

// The rows cover clamping at both ends (200 becomes 120, -5 becomes 0), a plain pair, a missing
// second number and text that is no number. A missing or unreadable part falls back to 74 on its
// own: "90" still gives 90 online.
INSTANTIATE_TEST_SUITE_P(Remote, BotCountTest,
                         ::testing::Values(BotCountCase{"200,-5", 120, 0}, BotCountCase{"50,20", 50, 20},
                                           BotCountCase{"90", 90, 74}, BotCountCase{"many,few", 74, 74},
                                           BotCountCase{nullptr, 74, 74}));

// The command line's count wins over the remote one, in both modes.
TEST_F(BotPopulationTest, TheBotsFlagBeatsTheRemoteBotCount) {
  Remote->Set(Services::FirebaseService::KeyBotCount, "90,90");
  director->Tunables.BotCountFlag = 30;
  Populate(74);

  EXPECT_EQ(director->TargetBotCount(), 30);
  director->SetBotCountForMode(true);
  EXPECT_EQ(director->BotCount(), 30);
  director->SetBotCountForMode(false);
  EXPECT_EQ(director->TargetBotCount(), 30);
}

// The camera is placed before Populate because the spawn points are checked against the view. The
// exact count is asserted after the second SetBotCount, which fills the gaps left by the first
// frame without running another.
TEST_F(BotPopulationTest, StartUpFillsTheArenaWithDressedNamedThinkingBots) {
  LookAt({50, 50});
  Populate(74);
  EXPECT_EQ(director->TargetBotCount(), 74);
  // Spawns do not look at other snakes, so a few newcomers die in their first frame; topping up
  // brings the count back at once.
  EXPECT_GT(director->BotCount(), 60);
  director->SetBotCount(74);
  const std::vector<SnakeActor*> bots = Bots();
  ASSERT_EQ(bots.size(), 74u);

  std::set<std::string> names;
  int withLevel = 0;
  for (const SnakeActor* bot : bots) {
    ASSERT_NE(bot->Brain, nullptr);
    EXPECT_FALSE(bot->Brain->IsRival);
    EXPECT_FALSE(bot->DisplayName.empty());
    names.insert(bot->DisplayName);
    EXPECT_GE(bot->SkinIndex, 0);
    EXPECT_LT(bot->SkinIndex, Customization::SkinCatalog::Count());
    EXPECT_GE(bot->Score, 10);
    EXPECT_LE(bot->Score, 7000);
    EXPECT_TRUE(HeadOutsideView(*bot, 0.5f)) << bot->HeadPosition.x << ", " << bot->HeadPosition.y;
    ASSERT_NE(bot->NamePlate, nullptr);
    const int level = bot->Brain->Profile.Level;
    // A level of 0 means that the bot shows none, so its plate is the bare name. Any higher level
    // adds the tag.
    EXPECT_EQ(bot->NamePlate->Text, bot->DisplayName + (level > 0 ? LevelTag(level) : ""));
    withLevel += level > 0 ? 1 : 0;
  }
  EXPECT_EQ(names.size(), bots.size());
  // About two in three bots show a level.
  EXPECT_GT(withLevel, 30);
  EXPECT_LT(withLevel, 70);
}

// Trims ten bots in two steps. Going to 4 removes the six that are neither on screen nor the
// rival; going to 2 must then take bots that the first step spared.
TEST_F(BotPopulationTest, FewerBotsRemovesOffscreenNonRivalsFirstThenFromTheEnd) {
  std::vector<SnakeActor*> bots = QuietBots(10);
  LookAt({50, 50});
  // With time stopped, the frame below updates what is on screen but moves no snake, so the bots
  // stay where they are placed.
  Engine::Time::SetTimeScale(0);
  for (std::size_t i = 0; i < bots.size(); ++i) Place(bots[i], {10.0f + 3.0f * static_cast<float>(i), 10.0f});
  const std::vector<SnakeActor*> shown{bots[1], bots[4], bots[8]};
  for (std::size_t i = 0; i < shown.size(); ++i) {
    shown[i]->Heading = shown[i]->TargetHeading = 90;
    // The three shown bots stand at x 46, 50 and 54 around the camera's centre, while the others
    // stay in a row at y 10, outside the view.
    Place(shown[i], {46.0f + 4.0f * static_cast<float>(i), 50.0f});
  }
  SnakeActor* rival = bots[6];
  rival->Brain->IsRival = true;
  Frames(1);
  for (SnakeActor* bot : bots) ASSERT_EQ(director->IsOnScreen(bot), std::count(shown.begin(), shown.end(), bot) == 1);
  const int remains = Remains();

  director->SetBotCount(4);
  EXPECT_EQ(director->BotCount(), 4);
  for (SnakeActor* bot : shown) EXPECT_TRUE(InArena(bot));
  EXPECT_TRUE(InArena(rival));

  // Only bots that are seen or the rival are left: now the last entries go.
  director->SetBotCount(2);
  // The four left are 1, 4, 6 and 8 in list order. Dropping two from the end takes 8, which is on
  // screen, and 6, the rival: neither is protected once no ordinary bot is left.
  EXPECT_EQ(Bots(), (std::vector<SnakeActor*>{bots[1], bots[4]}));
  EXPECT_EQ(Remains(), remains);
  // A further frame must not bring the count back up: the lowered number is the new target, not a
  // passing shortage.
  Frames(1);
  EXPECT_EQ(director->BotCount(), 2);
}

// Rank depends on how many snakes score higher. Nobody beats the four at 5000, so all four are in
// the top three; the bot at 4999 has four above it, which puts it outside the top 3 but inside the
// top 5.
TEST_F(BotPopulationTest, FourBotsTiedAtTheTopAreAllTopThreeAndStay) {
  std::vector<SnakeActor*> bots = QuietBots(8);
  for (int i = 0; i < 4; ++i) SetScore(bots[static_cast<std::size_t>(i)], 5000);
  SetScore(bots[4], 4999);

  for (int i = 0; i < 4; ++i) EXPECT_TRUE(director->IsTopSnake(bots[static_cast<std::size_t>(i)], 3));
  EXPECT_FALSE(director->IsTopSnake(bots[4], 3));
  EXPECT_TRUE(director->IsTopSnake(bots[4], 5));
  EXPECT_FALSE(director->IsTopSnake(nullptr, 3));

  std::set<SnakeActor*> leavers;
  // The pick is random, so it is repeated until every bot that can leave has almost surely come
  // up. The set must hold exactly the four lower bots: a missing one or a top one fails.
  for (int i = 0; i < 400; ++i) leavers.insert(director->PickBotThatCanLeave());
  EXPECT_EQ(leavers, (std::set<SnakeActor*>{bots[4], bots[5], bots[6], bots[7]}));
}

// Four bots at 5000 are all in the top three and cannot leave, so the fifth is the sole candidate.
// Each step breaks one condition for it, expects nullptr, and restores it before the next.
TEST_F(BotPopulationTest, OnlyOldUnseenOrdinaryBotsMayLeave) {
  std::vector<SnakeActor*> bots = QuietBots(5);
  for (int i = 0; i < 4; ++i) SetScore(bots[static_cast<std::size_t>(i)], 5000);
  SnakeActor* candidate = bots[4];

  // The limit is inclusive: 39 seconds is too young and exactly 40 is enough.
  Age(candidate, 39);
  EXPECT_EQ(director->PickBotThatCanLeave(), nullptr);
  Age(candidate, 40);
  EXPECT_EQ(director->PickBotThatCanLeave(), candidate);

  candidate->Brain->IsRival = true;
  EXPECT_EQ(director->PickBotThatCanLeave(), nullptr);
  candidate->Brain->IsRival = false;

  // Centring the camera on the bot is enough to protect it, with no frame in between.
  LookAt(candidate->HeadPosition);
  EXPECT_EQ(director->PickBotThatCanLeave(), nullptr);
  LookAt({-500, -500});

  candidate->IsDead = true;
  EXPECT_EQ(director->PickBotThatCanLeave(), nullptr);
  candidate->IsDead = false;

  const int remains = Remains();
  director->RemoveBot(candidate);
  EXPECT_FALSE(InArena(candidate));
  EXPECT_EQ(director->BotCount(), 4);
  EXPECT_EQ(Remains(), remains);
  // Removing nullptr is allowed and leaves the count as it was.
  director->RemoveBot(nullptr);
  EXPECT_EQ(director->BotCount(), 4);
  Frames(1);
}

// A name already worn by a bot is refused before anything is touched. Names, brains, skins and
// scores are compared for every bot, so a half-done takeover would be noticed.
TEST_F(BotPopulationTest, ARivalNameAlreadyInTheArenaChangesNothing) {
  std::vector<SnakeActor*> bots = QuietBots(6);
  struct Before {
    std::string name;
    const Gameplay::AI::BotBrain* brain;
    int skin;
    int score;
  };
  std::vector<Before> before;
  for (const SnakeActor* bot : bots) before.push_back({bot->DisplayName, bot->Brain.get(), bot->SkinIndex, bot->Score});

  EXPECT_EQ(director->MakeRival(bots[2]->DisplayName, 3), nullptr);
  for (std::size_t i = 0; i < bots.size(); ++i) {
    EXPECT_EQ(bots[i]->DisplayName, before[i].name);
    EXPECT_EQ(bots[i]->Brain.get(), before[i].brain);
    EXPECT_EQ(bots[i]->SkinIndex, before[i].skin);
    EXPECT_EQ(bots[i]->Score, before[i].score);
  }
}

// With three bots in the arena all of them are in the top three, so none may be taken over,
// however low its score.
TEST_F(BotPopulationTest, NoBotFreeToTakeOverMeansNoRival) {
  std::vector<SnakeActor*> bots = QuietBots(3);
  EXPECT_EQ(director->MakeRival("Nemesis", 3), nullptr);
  for (const SnakeActor* bot : bots) EXPECT_FALSE(bot->Brain->IsRival);
}

struct RivalCase {
  int skin;     // -1: the catalog's size, which is no skin
  int score;
  // True when the old score is under 300, which makes the takeover draw a new one from 300 up to
  // but not including 900.
  bool rescored;
};

class MakeRivalTest : public BotPopulationTest, public ::testing::WithParamInterface<RivalCase> {};

// Four bots at 5000 hold the top places, so the fifth must be the one taken. It keeps its identity
// as a snake: MakeRival returns the same pointer with a new name, profile and plate.
TEST_P(MakeRivalTest, TheRivalTakesOverAnOrdinaryBotAsAProHunter) {
  const RivalCase c = GetParam();
  std::vector<SnakeActor*> bots = QuietBots(5);
  for (int i = 0; i < 4; ++i) SetScore(bots[static_cast<std::size_t>(i)], 5000);
  SnakeActor* taken = bots[4];
  // A takeover drops the age rule that PickBotThatCanLeave applies; the other bots are still ruled
  // out by their rank.
  SetScore(taken, c.score);
  // Even a bot that has only just arrived may play the rival.
  taken->SpawnTime = Time::GameTime();
  const int oldSkin = taken->SkinIndex;
  const int skin = c.skin < 0 ? Customization::SkinCatalog::Count() : c.skin;

  SnakeActor* rival = director->MakeRival("Nemesis", skin);

  ASSERT_EQ(rival, taken);
  EXPECT_EQ(rival->DisplayName, "Nemesis");
  EXPECT_TRUE(rival->Brain->IsRival);
  EXPECT_EQ(rival->Brain->Profile.Skill, BotSkill::Pro);
  EXPECT_EQ(rival->Brain->Profile.Style, BotStyle::Hunter);
  // An index equal to the catalog's size is one past the last skin, so the bot keeps the skin it
  // had.
  EXPECT_EQ(rival->SkinIndex, c.skin < 0 ? oldSkin : c.skin);
  EXPECT_EQ(rival->NamePlate->Text, std::string("Nemesis") + RivalTag);
  EXPECT_EQ(rival->SpawnTime, Time::GameTime());
  if (c.rescored) {
    EXPECT_GE(rival->Score, 300);
    EXPECT_LT(rival->Score, 900);
  } else {
    EXPECT_EQ(rival->Score, c.score);
  }
  EXPECT_EQ(rival->Scale, SnakeActor::ScaleForScore(rival->Score));
  // A second call fails, since the name is now in use and no ordinary bot outside the top three is
  // left.
  EXPECT_EQ(director->MakeRival("Nemesis", skin), nullptr);
}

// The scores 299 and 300 sit on either side of the limit: 299 is drawn again, 300 is kept. Valid
// and invalid skins appear on both sides.
INSTANTIATE_TEST_SUITE_P(Takeovers, MakeRivalTest,
                         ::testing::Values(RivalCase{7, 100, true}, RivalCase{-1, 299, true}, RivalCase{12, 300, false},
                                           RivalCase{-1, 850, false}));

// Each trial sets every bot back to 50 and seeds again. No frame runs, so bots sharing one of the
// eight places at y 90 cannot collide.
TEST_F(BotPopulationTest, SeedingFromANormalStartMakesSixToNineBigBotsTheFirstNearTheCap) {
  std::vector<SnakeActor*> bots = QuietBots(40, 50);
  LookAt({50, 50});
  std::set<int> bigCounts;
  for (int trial = 0; trial < 40; ++trial) {
    for (SnakeActor* bot : bots) {
      SetScore(bot, 50);
      Place(bot, {20.0f + static_cast<float>(bot->Id % 8) * 2.0f, 90.0f});
    }
    SnakeActor* seen = bots[0];
    // A bot in view must not grow suddenly before the player's eyes, so this one has to keep its
    // 50 points.
    Place(seen, {50, 50});

    director->SeedTopSnakes(0);

    const int cap = director->BotScoreCap();
    EXPECT_GE(cap, 3500);
    EXPECT_LT(cap, 7000);
    int big = 0;
    int highest = 0;
    for (const SnakeActor* bot : bots) {
      big += bot->Score >= 300 ? 1 : 0;
      highest = std::max(highest, bot->Score);
      EXPECT_EQ(bot->Scale, SnakeActor::ScaleForScore(bot->Score));
    }
    EXPECT_EQ(seen->Score, 50);
    EXPECT_GE(big, 6);
    EXPECT_LE(big, 9);
    bigCounts.insert(big);
    // 3220 is 92% of 3500, the lowest possible cap, so the best bot clears it whatever cap was
    // drawn.
    EXPECT_GE(highest, 3220);
    EXPECT_LE(highest, cap);
  }
  // Over 40 trials all four sizes of the group must turn up, which a fixed count inside the range
  // would fail.
  EXPECT_EQ(bigCounts, (std::set<int>{6, 7, 8, 9}));
}

// Nine bots from 300 to 308 already fill the largest group that seeding makes, so nothing is
// raised. The one at exactly 300 counts as big.
TEST_F(BotPopulationTest, SeedingCountsBotsAlreadyBigAndLeavesThemAlone) {
  std::vector<SnakeActor*> bots = QuietBots(20, 50);
  for (int i = 0; i < 9; ++i) SetScore(bots[static_cast<std::size_t>(i)], 300 + i);
  director->SeedTopSnakes(0);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(bots[static_cast<std::size_t>(i)]->Score, 300 + i);
  for (std::size_t i = 9; i < bots.size(); ++i) EXPECT_EQ(bots[i]->Score, 50);
}

// With a player starting at 1000, raised bots must reach at least 1450, not just 300, while the
// cap is still drawn from 3500 up to 7000.
TEST_F(BotPopulationTest, SeedingForABigStartRaisesTheFloorAndKeepsTheCapInItsRange) {
  std::vector<SnakeActor*> bots = QuietBots(30, 50);
  for (int trial = 0; trial < 30; ++trial) {
    for (SnakeActor* bot : bots) SetScore(bot, 50);
    director->SeedTopSnakes(1000);
    const int cap = director->BotScoreCap();
    EXPECT_GE(cap, 3500);
    EXPECT_LT(cap, 7000);
    int big = 0;
    for (const SnakeActor* bot : bots) {
      // A score still at 50 marks a bot that seeding passed over, so the rest are the ones it
      // raised.
      if (bot->Score == 50) continue;
      EXPECT_GE(bot->Score, 1450);
      EXPECT_LE(bot->Score, cap);
      ++big;
    }
    EXPECT_GE(big, 6);
    EXPECT_LE(big, 9);
  }
}

TEST_F(BotPopulationTest, ABigPlayerStartLiftsTheCapToFourTimesItsScore) {
  std::vector<SnakeActor*> bots = QuietBots(10, 50);
  director->SeedTopSnakes(3000);
  // The accepted band is three to five times the starting score: 9000 to 15000 for 3000.
  EXPECT_GE(director->BotScoreCap(), 9000);
  EXPECT_LE(director->BotScoreCap(), 15000);
  for (const SnakeActor* bot : bots) {
    if (bot->Score != 50) {
      EXPECT_GE(bot->Score, 4050);
    }
  }
}

struct SkillScoreCase {
  const char* mix;
  BotSkill skill;
  // The exponent bends the even draw u. With e = 1.6 the share is 0.5^(1/1.6) = 0.648, the
  // beginner's value; an exponent below 1 pushes it under one half.
  double belowHalfCap;  // share of scores in the lower half of the range
};

class InitialScoreTest : public BotPopulationTest, public ::testing::WithParamInterface<SkillScoreCase> {};

// With the player at 600 points the cap stays put, so every score is 10 + floor(u^e x (cap - 10)).
TEST_P(InitialScoreTest, BeginnersClusterLowAndProsSpreadHigh) {
  const SkillScoreCase c = GetParam();
  // The mix gives one skill all the weight, in the order beginner, average, pro, so each bot in a
  // run has the skill under test.
  Remote->Set(Gameplay::ArenaTuning::KeySkillMix, c.mix);
  Populate(0);
  LookAt({-500, -500});
  GameFlowController::OnPlayerScore(600);
  int below = 0;
  int total = 0;
  // Clearing to zero after each round makes the next 100 bots new draws. Eight rounds give 800
  // scores, enough for a tolerance of 0.05.
  for (int round = 0; round < 8; ++round) {
    director->SetBotCount(100);
    const int cap = director->BotScoreCap();
    for (const SnakeActor* bot : Bots()) {
      ASSERT_EQ(bot->Brain->Profile.Skill, c.skill);
      ASSERT_GE(bot->Score, 10);
      ASSERT_LE(bot->Score, cap);
      // For a cap of 5000 half the range is 2495, so scores up to 2504 count as low.
      below += bot->Score - 10 < (cap - 10) / 2 ? 1 : 0;
      ++total;
    }
    director->SetBotCount(0);
  }
  EXPECT_NEAR(static_cast<double>(below) / total, c.belowHalfCap, 0.05);
}

// The lower half holds 0.5^(1/e) of the scores.
INSTANTIATE_TEST_SUITE_P(Skills, InitialScoreTest,
                         ::testing::Values(SkillScoreCase{"1,0,0", BotSkill::Beginner, 0.6484},
                                           SkillScoreCase{"0,1,0", BotSkill::Average, 0.5472},
                                           SkillScoreCase{"0,0,1", BotSkill::Pro, 0.4428}));

// Each bot is removed before the next arrives, so the arena stays empty. In 300 draws both ends of
// the range, 10 and 59, are expected to appear.
TEST_F(BotPopulationTest, JoiningBotsArriveSmallAndOutOfSight) {
  Populate(0);
  LookAt({50, 50});
  std::set<int> scores;
  for (int i = 0; i < 300; ++i) {
    SnakeActor* bot = director->SpawnJoiningBot();
    ASSERT_NE(bot, nullptr);
    EXPECT_TRUE(HeadOutsideView(*bot, 1.0f));
    EXPECT_NE(bot->Brain, nullptr);
    EXPECT_EQ(bot->Scale, SnakeActor::ScaleForScore(bot->Score));
    scores.insert(bot->Score);
    director->RemoveBot(bot);
  }
  EXPECT_EQ(*scores.begin(), 10);
  EXPECT_EQ(*scores.rbegin(), 59);
}

// The cap is worked out again when a bot joins, so every change of the player's score is followed
// by a spawn and a removal before the cap is read.
TEST_F(BotPopulationTest, TheScoreCapIsFreshWhilePlayersAreSmallAndFollowsBigOnes) {
  Populate(0);
  EXPECT_EQ(director->BotScoreCap(), 5000);

  std::set<int> caps;
  for (int i = 0; i < 20; ++i) {
    director->RemoveBot(director->SpawnJoiningBot());
    caps.insert(director->BotScoreCap());
  }
  // Two draws may give the same cap, so a few repeats among the 20 are accepted.
  EXPECT_GT(caps.size(), 15u);
  EXPECT_GE(*caps.begin(), 3500);
  EXPECT_LT(*caps.rbegin(), 7000);

  // From this score on the cap is no longer drawn anew: two joins in a row must leave the same
  // value.
  GameFlowController::OnPlayerScore(600);
  director->RemoveBot(director->SpawnJoiningBot());
  const int kept = director->BotScoreCap();
  director->RemoveBot(director->SpawnJoiningBot());
  EXPECT_EQ(director->BotScoreCap(), kept);

  GameFlowController::OnPlayerScore(12000);
  director->RemoveBot(director->SpawnJoiningBot());
  EXPECT_EQ(director->BotScoreCap(), 11900);

  // The cap never shrinks back while the player is big.
  GameFlowController::OnPlayerScore(700);
  director->RemoveBot(director->SpawnJoiningBot());
  EXPECT_EQ(director->BotScoreCap(), 11900);
}

TEST_F(BotPopulationTest, FreshNamesForANewMatchAvoidThePlayerAndEachOtherAndEndRivalries) {
  std::vector<SnakeActor*> bots = QuietBots(40);
  bots[3]->Brain->IsRival = true;
  // The flag was set by hand, so the plate is rebuilt here; otherwise the later check for a
  // missing rival tag would have nothing to remove.
  director->ApplyNamePlate(*bots[3]);
  std::set<std::string> oldNames;
  std::map<const SnakeActor*, std::pair<int, Vector2>> kept;
  for (const SnakeActor* bot : bots) {
    oldNames.insert(bot->DisplayName);
    kept[bot] = {bot->Score, bot->HeadPosition};
  }
  // Borrowing a bot's own name for the player gives a name that the director really hands out, so
  // a clash is possible.
  const std::string playerName = bots[0]->DisplayName;

  director->AssignFreshBotNames(playerName);

  std::set<std::string> newNames;
  for (const SnakeActor* bot : bots) {
    EXPECT_FALSE(oldNames.contains(bot->DisplayName)) << bot->DisplayName;
    EXPECT_NE(bot->DisplayName, playerName);
    newNames.insert(bot->DisplayName);
    EXPECT_FALSE(bot->Brain->IsRival);
    EXPECT_EQ(bot->NamePlate->Text.find("(rival)"), std::string::npos);
    EXPECT_EQ(bot->NamePlate->Text.rfind(bot->DisplayName, 0), 0u);
    // Renamed bots count as newly arrived, so their age starts again from zero, while score and
    // position stay.
    EXPECT_EQ(bot->SpawnTime, Time::GameTime());
    EXPECT_EQ(bot->Score, kept[bot].first);
    EXPECT_EQ(bot->HeadPosition, kept[bot].second);
  }
  EXPECT_EQ(newNames.size(), bots.size());
}

TEST_F(BotPopulationTest, AMatchStartGivesEveryBotANewNameButNotTheContinue) {
  Populate(20);
  Frames(10);
  std::map<int, std::string> names;
  // Names are kept by Id because bots can die and be replaced between two looks. A bot whose Id
  // was not recorded is skipped.
  const auto remember = [&] {
    names.clear();
    for (const SnakeActor* bot : Bots()) names[bot->Id] = bot->DisplayName;
  };
  remember();
  StartMatch(false);
  for (const SnakeActor* bot : Bots()) {
    if (names.contains(bot->Id)) {
      EXPECT_NE(bot->DisplayName, names[bot->Id]);
    }
    EXPECT_NE(bot->DisplayName, "Player");
  }
  remember();
  director->Arena.Player->IsDead = true;
  Frames(1);
  // The last argument marks a continue, which must leave the surviving bots' names alone, unlike
  // the match start above.
  director->SpawnPlayer("Player", 120, true);
  for (const SnakeActor* bot : Bots()) {
    if (names.contains(bot->Id)) {
      EXPECT_EQ(bot->DisplayName, names[bot->Id]);
    }
  }
}

// A director wired to nothing, as in a scene whose snake template is missing.
TEST(BotPopulationWithoutTemplateTest, AskingForBotsWithoutATemplateSpawnsNoneAndReturns) {
  Engine::Time::Reset();
  Engine::Scene scene;
  auto* director = scene.CreateObject("Director")->AddComponent<Core::MatchDirector>();
  // The call has to give up when a spawn yields nothing instead of looping until the count is met.
  // The wish for 5 is still recorded as the target.
  director->SetBotCount(5);
  EXPECT_EQ(director->TargetBotCount(), 5);
  EXPECT_EQ(director->BotCount(), 0);
  EXPECT_EQ(director->SpawnJoiningBot(), nullptr);
}

}  // namespace
