/*
 * Checks that bot profiles are drawn from the right ranges for each skill, in a fixed order, and
 * that the remote reaction scale is applied within its limits. A table holds the expected ranges,
 * and Spread collects many draws to compare with them. Every test starts from a seeded generator,
 * and seeding again replays the same draws, which lets two profiles be compared value by value.
 * The arena tuning is reset after each remote change, so the next profile sees it.
 */
#include "Gameplay/AI/BotProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "Gameplay/ArenaTuning.h"
#include "RemoteConfigFixture.h"
#include "engine/core/Random.h"

namespace {

using Engine::Random;
using Gameplay::AI::BotProfile;
using Gameplay::AI::BotSkill;
using Gameplay::AI::BotStyle;

// At 20000 draws a share near one third varies by about 0.003, so the tolerance of 0.015 used
// below is wide enough for chance and still narrow enough to notice a wrong weight.
constexpr int Draws = 20000;

struct Range {
  float Min;
  float Max;
};

// The ranges one skill's profiles must come from.
struct SkillRanges {
  BotSkill Skill;
  Range ReactionDelay;
  Range ReflexDelay;
  // A single value, not a range: every profile of a skill has the same one.
  float MissChance;
  Range Overshoot;
  Range Jitter;
  Range TurnRateScale;
  Range RetargetSeconds;
  Range BoostBurst;
  Range BoostRest;
  // Both ends are inclusive. Level 0 lies outside the band and stands for a bot that shows no
  // level.
  int MinLevel;
  int MaxLevel;
};

// Neighbouring level bands overlap: 10 to 12 fits a beginner or an average bot, and 28 to 30 an
// average one or a pro. A level alone therefore does not tell the skill.
const SkillRanges Skills[] = {
    {BotSkill::Beginner, {0.18f, 0.26f}, {0.035f, 0.05f}, 0.01f, {5, 9}, {2, 3.5f}, {0.93f, 0.99f}, {0.3f, 0.45f}, {0.4f, 1.0f},
     {0.5f, 1.2f}, 2, 12},
    {BotSkill::Average, {0.11f, 0.16f}, {0.022f, 0.032f}, 0.004f, {3, 6}, {1.5f, 2.5f}, {1.0f, 1.06f}, {0.18f, 0.28f},
     {0.6f, 1.5f}, {0.3f, 0.8f}, 10, 30},
    {BotSkill::Pro, {0.07f, 0.11f}, {0.012f, 0.02f}, 0.001f, {2, 4}, {0.8f, 1.8f}, {1.08f, 1.16f}, {0.1f, 0.18f}, {0.8f, 2.0f},
     {0.2f, 0.5f}, 28, 60},
};

// The smallest and largest value seen over many draws: every draw must lie inside the range, and
// together they must reach close to both of its ends.
class Spread {
 public:
  explicit Spread(Range expected) : range(expected) {}
  void Add(float v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  // The slack is 2% of the width. For a beginner's reaction of 0.18 to 0.26 it is 0.0016, so the
  // lowest draw must be under 0.1816 and the highest above 0.2584.
  void Check(const char* what) const {
    SCOPED_TRACE(what);
    const float slack = 0.02f * (range.Max - range.Min);
    EXPECT_GE(low, range.Min);
    EXPECT_LE(high, range.Max);
    EXPECT_LT(low, range.Min + slack);
    EXPECT_GT(high, range.Max - slack);
  }

 private:
  Range range;
  // Low starts huge and high starts hugely negative, so the first value added replaces both. A
  // Spread that was given no values fails its check.
  float low = 1e9f;
  float high = -1e9f;
};

// Profiles drawn from a seeded generator, with remote values the test sets; the arena tuning
// reads them afresh whenever a test changes them.
class BotProfileTest : public RemoteConfigFixture {
 protected:
  BotProfileTest() {
    Random::InitState(21);
    Gameplay::ArenaTuning::ResetForTests();
  }
  // The reset on the way out keeps one test's remote values from reaching the next through the
  // tuning.
  ~BotProfileTest() override { Gameplay::ArenaTuning::ResetForTests(); }

  // The reset comes after the new value is stored, so whatever is read next is the new value and
  // not an earlier one.
  void SetRemote(const std::string& key, const std::string& value) {
    Remote->Set(key, value);
    Gameplay::ArenaTuning::ResetForTests();
  }
};

TEST_F(BotProfileTest, DrawsStayInsideTheirSkillsRanges) {
  for (const SkillRanges& s : Skills) {
    SCOPED_TRACE(std::string(Gameplay::AI::SkillName(s.Skill)));
    Spread reaction(s.ReactionDelay), reflex(s.ReflexDelay), overshoot(s.Overshoot), jitter(s.Jitter),
        turnRate(s.TurnRateScale), retarget(s.RetargetSeconds);
    int lowest = 1000;
    int highest = 0;
    int untagged = 0;
    for (int i = 0; i < Draws; ++i) {
      const BotProfile p = BotProfile::Create(s.Skill);
      ASSERT_EQ(p.Skill, s.Skill);
      reaction.Add(p.ReactionDelay);
      reflex.Add(p.ReflexDelay);
      overshoot.Add(p.Overshoot);
      jitter.Add(p.Jitter);
      turnRate.Add(p.TurnRateScale);
      retarget.Add(p.RetargetSeconds);
      ASSERT_FLOAT_EQ(p.MissChance, s.MissChance);
      // The boost limits are copied whole into the profile, x the shortest and y the longest, so
      // they are compared directly instead of being spread.
      ASSERT_FLOAT_EQ(p.BoostBurst.x, s.BoostBurst.Min);
      ASSERT_FLOAT_EQ(p.BoostBurst.y, s.BoostBurst.Max);
      ASSERT_FLOAT_EQ(p.BoostRest.x, s.BoostRest.Min);
      ASSERT_FLOAT_EQ(p.BoostRest.y, s.BoostRest.Max);
      // Untagged bots are counted apart, since a 0 would otherwise become the lowest level and
      // hide the real lower end.
      if (p.Level == 0) {
        ++untagged;
      } else {
        lowest = std::min(lowest, p.Level);
        highest = std::max(highest, p.Level);
      }
    }
    reaction.Check("ReactionDelay");
    reflex.Check("ReflexDelay");
    overshoot.Check("Overshoot");
    jitter.Check("Jitter");
    turnRate.Check("TurnRateScale");
    retarget.Check("RetargetSeconds");
    // Both ends of the level range are reachable.
    EXPECT_EQ(lowest, s.MinLevel);
    EXPECT_EQ(highest, s.MaxLevel);
    EXPECT_NEAR(static_cast<double>(untagged) / Draws, 0.35, 0.015);
  }
}

TEST_F(BotProfileTest, RemoteReactionScaleStretchesBothDelaysAndNothingElse) {
  struct ScaleCase {
    const char* remote;
    float scale;
  };
  // The last two rows show the limits: 10 is cut to 3 and 0.1 is raised to 0.25. A reaction of 0.2
  // seconds thus becomes 0.6 or 0.05.
  const ScaleCase cases[] = {{"2", 2.0f}, {"0.5", 0.5f}, {"10", 3.0f}, {"0.1", 0.25f}};
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.remote);
    for (BotSkill skill : {BotSkill::Beginner, BotSkill::Pro}) {
      SetRemote(Gameplay::ArenaTuning::KeyReactionScale, "1");
      // The same seed before both profiles makes their draws equal, so a difference can come from
      // the scale alone.
      Random::InitState(5);
      const BotProfile plain = BotProfile::Create(skill);
      SetRemote(Gameplay::ArenaTuning::KeyReactionScale, c.remote);
      Random::InitState(5);
      const BotProfile p = BotProfile::Create(skill);
      EXPECT_FLOAT_EQ(p.ReactionDelay, plain.ReactionDelay * c.scale);
      EXPECT_FLOAT_EQ(p.ReflexDelay, plain.ReflexDelay * c.scale);
      EXPECT_EQ(p.Overshoot, plain.Overshoot);
      EXPECT_EQ(p.Jitter, plain.Jitter);
      EXPECT_EQ(p.TurnRateScale, plain.TurnRateScale);
      EXPECT_EQ(p.RetargetSeconds, plain.RetargetSeconds);
      EXPECT_EQ(p.Level, plain.Level);
      EXPECT_EQ(p.Style, plain.Style);
    }
  }
}

// A seed must always give the same bot, so the order of the draws is part of the contract: the
// table's rows, then the level drop, then the style.
TEST_F(BotProfileTest, DrawsInTableOrderThenLevelDropThenStyle) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    Random::InitState(seed);
    const BotProfile p = BotProfile::Create(BotSkill::Average);

    // Seeding again rewinds the generator, and the lines below repeat by hand the draws that
    // Create made. Moving, adding or leaving out one draw shifts every value after it.
    Random::InitState(seed);
    const float reaction = Random::Range(0.11f, 0.16f);
    const float reflex = Random::Range(0.022f, 0.032f);
    const float overshoot = Random::Range(3.0f, 6.0f);
    const float jitter = Random::Range(1.5f, 2.5f);
    const float turnRate = Random::Range(1.0f, 1.06f);
    const float retarget = Random::Range(0.18f, 0.28f);
    // The integer range leaves out its upper end, so 31 is needed to reach level 30.
    int level = Random::Range(10, 31);
    // The level is drawn first and dropped afterwards, so both draws are made even for an untagged
    // bot and the style always starts from the same point.
    if (Random::Value() < 0.35f) level = 0;
    const BotStyle style = BotProfile::RandomStyle(BotSkill::Average);

    EXPECT_EQ(p.ReactionDelay, reaction);
    EXPECT_EQ(p.ReflexDelay, reflex);
    EXPECT_EQ(p.Overshoot, overshoot);
    EXPECT_EQ(p.Jitter, jitter);
    EXPECT_EQ(p.TurnRateScale, turnRate);
    EXPECT_EQ(p.RetargetSeconds, retarget);
    EXPECT_EQ(p.Level, level);
    EXPECT_EQ(p.Style, style);
  }
}

TEST_F(BotProfileTest, StyleSharesDependOnSkill) {
  struct StyleCase {
    BotSkill skill;
    // Each row adds up to 1. The positions follow the numeric values of BotStyle, which index the
    // counts below, so reordering the enum would mix up the shares.
    std::array<double, 4> shares;  // Hunter, Farmer, Coward, ShowOff
  };
  const StyleCase cases[] = {
      {BotSkill::Beginner, {0.34, 0.28, 0.12, 0.26}},
      {BotSkill::Average, {0.42, 0.28, 0.07, 0.23}},
      {BotSkill::Pro, {0.52, 0.20, 0.03, 0.25}},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(std::string(Gameplay::AI::SkillName(c.skill)));
    std::array<int, 4> counts{};
    for (int i = 0; i < Draws; ++i) counts[static_cast<std::size_t>(BotProfile::RandomStyle(c.skill))] += 1;
    for (std::size_t style = 0; style < counts.size(); ++style) {
      SCOPED_TRACE(std::string(Gameplay::AI::StyleName(static_cast<BotStyle>(style))));
      // The tolerance is 300 draws out of 20000: a beginner's hunter share of 0.34 means 6800,
      // give or take 300.
      EXPECT_NEAR(static_cast<double>(counts[style]) / Draws, c.shares[style], 0.015);
    }
  }
}

TEST_F(BotProfileTest, NamesAreLowerCase) {
  EXPECT_EQ(Gameplay::AI::SkillName(BotSkill::Beginner), "beginner");
  EXPECT_EQ(Gameplay::AI::SkillName(BotSkill::Average), "average");
  EXPECT_EQ(Gameplay::AI::SkillName(BotSkill::Pro), "pro");
  EXPECT_EQ(Gameplay::AI::StyleName(BotStyle::Hunter), "hunter");
  EXPECT_EQ(Gameplay::AI::StyleName(BotStyle::Farmer), "farmer");
  EXPECT_EQ(Gameplay::AI::StyleName(BotStyle::Coward), "coward");
  // The inner capital is lowered too, and no space or dash takes its place.
  EXPECT_EQ(Gameplay::AI::StyleName(BotStyle::ShowOff), "showoff");
}

}  // namespace
