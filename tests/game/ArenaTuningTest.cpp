/*
 * Checks how ArenaTuning turns remote text into on/off switches, a bounded reaction scale and an
 * optional trio of skill weights. Each test puts strings into the fixture's Remote source, calls
 * ResetForTests so that the next access loads them, and compares the getters with the expected
 * values. That order matters: the first access caches the values, and a later Set stays unseen
 * until the next reset.
 */
#include "Gameplay/ArenaTuning.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "RemoteConfigFixture.h"

namespace {

using Gameplay::ArenaTuning;
using Services::FirebaseService;
using SkillMix = std::optional<std::array<int, 3>>;

class ArenaTuningTest : public RemoteConfigFixture {
 protected:
  // The cache is static and outlives a test object, so it is dropped at both ends; otherwise one
  // test's values would reach the next.
  ArenaTuningTest() { ArenaTuning::ResetForTests(); }
  ~ArenaTuningTest() override { ArenaTuning::ResetForTests(); }
};

struct Switch {
  const char* Key;
  bool (*Read)();
};

const Switch Switches[] = {
    {ArenaTuning::KeyHumanizer, &ArenaTuning::Humanizer},
    {ArenaTuning::KeySkillMatching, &ArenaTuning::SkillMatching},
    {ArenaTuning::KeyLivingArena, &ArenaTuning::LivingArena},
    {ArenaTuning::KeyKillFeed, &ArenaTuning::KillFeed},
    {ArenaTuning::KeyEmotes, &ArenaTuning::Emotes},
    {ArenaTuning::KeyRivals, &ArenaTuning::Rivals},
    {ArenaTuning::KeyPreparingArena, &ArenaTuning::PreparingArena},
};

TEST_F(ArenaTuningTest, DefaultsWithoutRemoteValuesOrWithoutTheService) {
  for (bool withService : {true, false}) {
    // The pass without a service comes second because the null source stays in place for the rest
    // of the test.
    if (!withService) FirebaseService::SetRemoteSource(nullptr);
    ArenaTuning::ResetForTests();
    for (const Switch& s : Switches) EXPECT_TRUE(s.Read()) << s.Key;
    EXPECT_EQ(1.0f, ArenaTuning::ReactionScale());
    EXPECT_EQ(std::nullopt, ArenaTuning::FixedSkillMix());
  }
}

// Each switch turned off alone: only its own property changes, so no two keys are crossed.
TEST_F(ArenaTuningTest, EachSwitchReadsItsOwnKey) {
  for (const Switch& off : Switches) {
    Remote->Clear();
    Remote->Set(off.Key, "false");
    ArenaTuning::ResetForTests();
    // Rows are compared by address, so false is expected just from the row whose key was turned
    // off.
    for (const Switch& s : Switches) EXPECT_EQ(&s != &off, s.Read()) << off.Key << " -> " << s.Key;
    EXPECT_EQ(1.0f, ArenaTuning::ReactionScale()) << off.Key;
    EXPECT_EQ(std::nullopt, ArenaTuning::FixedSkillMix()) << off.Key;
  }
}

TEST_F(ArenaTuningTest, ReactionScaleIsClampedToAQuarterUpToThree) {
  struct Case {
    const char* Text;
    float Expected;
  };
  // "10" is cut to 3, while "0.1" and "-2" are raised to 0.25. Unreadable text gives the default
  // of 1, and so does "nan", which a clamp built on comparisons would not catch.
  const Case cases[] = {
      {"10", 3.0f}, {"0.1", 0.25f}, {"-2", 0.25f}, {"3", 3.0f}, {"0.25", 0.25f},
      {"1.75", 1.75f}, {"fast", 1.0f}, {"nan", 1.0f},
  };
  for (const Case& c : cases) {
    Remote->Set(ArenaTuning::KeyReactionScale, c.Text);
    ArenaTuning::ResetForTests();
    EXPECT_EQ(c.Expected, ArenaTuning::ReactionScale()) << '"' << c.Text << '"';
  }
}

TEST_F(ArenaTuningTest, FixedSkillMixNeedsNonNegativeWeightsWithAPositiveSum) {
  constexpr int Max = 2147483647;
  struct Case {
    const char* Text;
    SkillMix Expected;
  };
  // Three maximum weights add up to 6442450941, more than a 32-bit int holds, and must still count
  // as a positive sum. "5,-1,5" sums to 9 but fails on its negative weight, and a fourth number is
  // ignored.
  const Case cases[] = {
      {"1,0,0", std::array{1, 0, 0}},
      {"2, 3, 4", std::array{2, 3, 4}},
      {"0,0,7,9", std::array{0, 0, 7}},
      {"2147483647,2147483647,2147483647", std::array{Max, Max, Max}},
      {"0,0,0", std::nullopt},
      {"5,-1,5", std::nullopt},
      // The unset third weight keeps its default of -1.
      {"1,2", std::nullopt},
      {"1,2,x", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    Remote->Set(ArenaTuning::KeySkillMix, c.Text);
    ArenaTuning::ResetForTests();
    EXPECT_EQ(c.Expected, ArenaTuning::FixedSkillMix()) << '"' << c.Text << '"';
  }
}

TEST_F(ArenaTuningTest, ValuesAreReadOnceOnTheFirstAccessUntilReset) {
  Remote->Set(ArenaTuning::KeyEmotes, "false");
  Remote->Set(ArenaTuning::KeyReactionScale, "2");
  Remote->Set(ArenaTuning::KeySkillMix, "1,1,1");
  EXPECT_EQ(0, Remote->Reads);

  EXPECT_TRUE(ArenaTuning::Rivals());
  const int readsAtFirstAccess = Remote->Reads;
  // One getter loads everything: seven switches, the reaction scale and the skill mix make nine
  // reads. A new key changes this number.
  EXPECT_EQ(9, readsAtFirstAccess);

  // A fetch that lands later changes nothing for the rest of the run.
  Remote->Set(ArenaTuning::KeyEmotes, "true");
  Remote->Set(ArenaTuning::KeyReactionScale, "0.5");
  Remote->Set(ArenaTuning::KeySkillMix, "0,0,0");
  Remote->Set(ArenaTuning::KeyRivals, "false");
  EXPECT_FALSE(ArenaTuning::Emotes());
  EXPECT_EQ(2.0f, ArenaTuning::ReactionScale());
  EXPECT_EQ((SkillMix{std::array{1, 1, 1}}), ArenaTuning::FixedSkillMix());
  EXPECT_TRUE(ArenaTuning::Rivals());
  EXPECT_EQ(readsAtFirstAccess, Remote->Reads);

  ArenaTuning::ResetForTests();
  EXPECT_TRUE(ArenaTuning::Emotes());
  EXPECT_EQ(0.5f, ArenaTuning::ReactionScale());
  EXPECT_EQ(std::nullopt, ArenaTuning::FixedSkillMix());
  EXPECT_FALSE(ArenaTuning::Rivals());
}

}  // namespace
