/*
 * Checks the player's skill rating, the bot mix derived from it and the draw that picks one bot's
 * skill from that mix. ReportLife moves the rating and counts the life, both kept in PlayerPrefs.
 * BotMix combines those stored values with the remote tuning, and RandomSkill cuts a random number
 * at the shares of the mix. Preferences, tuning and the random generator are shared by the whole
 * process, so the fixture puts the first two back around each test.
 */
#include "Core/PlayerSkillRating.h"
#include "Settings/PlayerPrefsKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "Gameplay/ArenaTuning.h"
#include "RemoteConfigFixture.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Gameplay::ArenaTuning;
using Core::PlayerSkillRating;
using Engine::PlayerPrefs;
using Gameplay::AI::BotSkill;
using Mix = PlayerSkillRating::Mix;

// Shares are in the order beginner, average, pro and add up to 1. These two mixes match what the
// rating formula gives at 0 and at 0.4.
constexpr Mix EasyMix{0.35f, 0.5f, 0.15f};
constexpr Mix UnmatchedMix{0.25f, 0.5f, 0.25f};

class PlayerSkillRatingTest : public RemoteConfigFixture {
 protected:
  PlayerSkillRatingTest() {
    PlayerPrefs::UseInMemory();
    ArenaTuning::ResetForTests();
  }
  ~PlayerSkillRatingTest() override {
    ArenaTuning::ResetForTests();
    PlayerPrefs::UseInMemory();
  }

  // Writes the preferences directly, which lets a test plant values that ReportLife would not
  // produce.
  static void Store(float rating, int lives) {
    PlayerPrefs::SetFloat(Settings::PlayerPrefsKeys::SkillRating.Name, rating);
    PlayerPrefs::SetInt(Settings::PlayerPrefsKeys::SkillLives.Name, lives);
  }

  // Remote tuning is read once per run, so a test that changes it starts the run again.
  void SetRemote(const char* key, const char* value) {
    Remote->Set(key, value);
    // The reset must follow the write so that the next read picks up the new value. To change two
    // keys, set the first on Remote and the last through here; one reset covers both.
    ArenaTuning::ResetForTests();
  }
};

void ExpectMix(const Mix& expected, const Mix& actual) {
  EXPECT_NEAR(expected.Beginner, actual.Beginner, 1e-6f);
  EXPECT_NEAR(expected.Average, actual.Average, 1e-6f);
  EXPECT_NEAR(expected.Pro, actual.Pro, 1e-6f);
}

TEST_F(PlayerSkillRatingTest, NewPlayerStartsAtTheDefaults) {
  EXPECT_FLOAT_EQ(0.15f, PlayerSkillRating::Rating());
  EXPECT_EQ(0, PlayerSkillRating::Lives());
  ExpectMix(EasyMix, PlayerSkillRating::BotMix());
}

TEST_F(PlayerSkillRatingTest, ReportLifeMovesTheRatingAQuarterTowardTheLife) {
  struct Case {
    int Score;
    int Kills;
    float Seconds;
    float Expected;  // from the default 0.15
  };
  // A life is worth up to 0.55 for score, 0.25 for kills and 0.2 for time. The score part fits
  // log10(score / 10) / 2.7, so 10 points give 0, 100 give 1 / 2.7 and 5012 fill it. Kills are
  // full at 8 and time at 240 seconds. A perfect life gives 0.15 + (1 - 0.15) * 0.25 = 0.3625.
  const Case cases[] = {
      {0, 0, 10.0f, 0.1145833f},      // life = 0.2 * 10 / 240
      {5012, 8, 240.0f, 0.3625f},     // every part full: life = 1
      {10, 0, 0.0f, 0.1125f},         // life = 0
      {-50, -3, -5.0f, 0.1125f},      // nonsense inputs count as nothing
      {1000000, 50, 9999.0f, 0.3625f},
      {100, 4, 120.0f, 0.15f + (0.55f / 2.7f + 0.125f + 0.1f - 0.15f) * 0.25f},
  };
  for (const Case& c : cases) {
    // An empty store puts every case back at 0.15 with no lives, which the expected values and the
    // count of 1 rely on.
    PlayerPrefs::UseInMemory();
    PlayerSkillRating::ReportLife(c.Score, c.Kills, c.Seconds);
    EXPECT_NEAR(c.Expected, PlayerSkillRating::Rating(), 1e-5f) << c.Score << " points";
    EXPECT_NEAR(c.Expected, PlayerPrefs::GetFloat(Settings::PlayerPrefsKeys::SkillRating.Name), 1e-5f);
    EXPECT_EQ(1, PlayerPrefs::GetInt(Settings::PlayerPrefsKeys::SkillLives.Name));
  }
}

TEST_F(PlayerSkillRatingTest, RatingAndLivesSurviveAReopenedStore) {
  const TempFolder folder;
  const fs::path file = folder / "settings.json";

  PlayerPrefs::Open(file);
  // Nothing here saves explicitly, so ReportLife has to do it. Two perfect lives go from 0.15 to
  // 0.3625 and then to 0.521875.
  PlayerSkillRating::ReportLife(5012, 8, 240.0f);
  PlayerSkillRating::ReportLife(5012, 8, 240.0f);
  // Opening the file again drops whatever was not saved.
  PlayerPrefs::Open(file);
  EXPECT_NEAR(0.3625f + (1.0f - 0.3625f) * 0.25f, PlayerSkillRating::Rating(), 1e-5f);
  EXPECT_EQ(2, PlayerSkillRating::Lives());

  // Lets go of the file before `folder` is destroyed at the end of the body; the fixture's own
  // switch to memory comes later than that.
  PlayerPrefs::UseInMemory();
}

TEST_F(PlayerSkillRatingTest, FirstLivesGetTheEasyMixWhateverTheRating) {
  for (int lives = 0; lives < PlayerSkillRating::EasyLives; ++lives) {
    Store(1.0f, lives);
    ExpectMix(EasyMix, PlayerSkillRating::BotMix());
  }
  PlayerPrefs::UseInMemory();
  // The mix is read before each report, so the passes see 0 up to EasyLives - 1 lives. After the
  // last report the high rating takes over and raises the pro share.
  for (int life = 0; life < PlayerSkillRating::EasyLives; ++life) {
    ExpectMix(EasyMix, PlayerSkillRating::BotMix());
    PlayerSkillRating::ReportLife(1000000, 50, 9999.0f);
  }
  EXPECT_GT(PlayerSkillRating::BotMix().Pro, EasyMix.Pro);
}

TEST_F(PlayerSkillRatingTest, MixFollowsTheRatingAfterTheEasyLives) {
  struct Case {
    float Rating;
    Mix Expected;
  };
  // The average share stays at a half while a quarter of the rating moves from beginner to pro.
  // For 0.15 that is 0.0375: 0.35 falls to 0.3125 and 0.15 rises to 0.1875.
  const Case cases[] = {
      {0.0f, {0.35f, 0.5f, 0.15f}},
      {0.4f, {0.25f, 0.5f, 0.25f}},
      {1.0f, {0.1f, 0.5f, 0.4f}},
      {0.15f, {0.3125f, 0.5f, 0.1875f}},
  };
  for (const Case& c : cases) {
    Store(c.Rating, PlayerSkillRating::EasyLives);
    ExpectMix(c.Expected, PlayerSkillRating::BotMix());
  }
}

TEST_F(PlayerSkillRatingTest, MatchingOffAlwaysGivesTheEvenMix) {
  SetRemote(ArenaTuning::KeySkillMatching, "false");
  for (float rating : {0.0f, 0.15f, 1.0f}) {
    // Low counts are included because switching matching off also overrides the easy first lives.
    for (int lives : {0, 4, 5, 100}) {
      Store(rating, lives);
      ExpectMix(UnmatchedMix, PlayerSkillRating::BotMix());
    }
  }
}

TEST_F(PlayerSkillRatingTest, FixedMixOverridesRatingLivesAndMatching) {
  struct Case {
    const char* Text;
    Mix Expected;
  };
  // The numbers are weights, divided by their sum: "1,1,2" adds up to 4 and gives 0.25, 0.25 and
  // 0.5. The last row adds up to 6442450941, more than a 32-bit int holds, so the sum needs a
  // wider type.
  const Case cases[] = {
      {"1,1,2", {0.25f, 0.25f, 0.5f}},
      {"1,0,0", {1.0f, 0.0f, 0.0f}},
      {"0,3,1", {0.0f, 0.75f, 0.25f}},
      {"2147483647,2147483647,2147483647", {1.0f / 3, 1.0f / 3, 1.0f / 3}},
  };
  for (const Case& c : cases) {
    for (const char* matching : {"true", "false"}) {
      Remote->Set(ArenaTuning::KeySkillMatching, matching);
      SetRemote(ArenaTuning::KeySkillMix, c.Text);
      for (int lives : {0, 10}) {
        Store(1.0f, lives);
        ExpectMix(c.Expected, PlayerSkillRating::BotMix());
      }
    }
  }
}

TEST_F(PlayerSkillRatingTest, BadStoredValuesAreReadInRange) {
  struct Case {
    const char* Label;
    std::function<void()> Write;
    float Rating;
    int Lives;
  };
  // Numbers out of range are pulled to the nearest limit, while text falls back to the default, so
  // "9" reads as 0 lives. An int stored as the rating is still accepted as a number.
  const Case cases[] = {
      {"negative rating", [] { Store(-2.0f, 5); }, 0.0f, 5},
      {"rating above 1", [] { Store(7.0f, 5); }, 1.0f, 5},
      {"rating as text", [] { PlayerPrefs::SetString(Settings::PlayerPrefsKeys::SkillRating.Name, "high"); }, 0.15f, 0},
      {"rating as int", [] { PlayerPrefs::SetInt(Settings::PlayerPrefsKeys::SkillRating.Name, 1); }, 1.0f, 0},
      {"negative lives", [] { Store(0.5f, -8); }, 0.5f, 0},
      {"lives as text", [] { PlayerPrefs::SetString(Settings::PlayerPrefsKeys::SkillLives.Name, "9"); }, 0.15f, 0},
  };
  for (const Case& c : cases) {
    PlayerPrefs::UseInMemory();
    c.Write();
    EXPECT_FLOAT_EQ(c.Rating, PlayerSkillRating::Rating()) << c.Label;
    EXPECT_EQ(c.Lives, PlayerSkillRating::Lives()) << c.Label;
    const Mix mix = PlayerSkillRating::BotMix();
    // Whatever is stored, the shares must add up to 1 and stay between those for ratings 0 and 1.
    EXPECT_NEAR(1.0f, mix.Beginner + mix.Average + mix.Pro, 1e-6f) << c.Label;
    EXPECT_GE(mix.Beginner, 0.1f - 1e-6f) << c.Label;
    EXPECT_GE(mix.Pro, 0.15f - 1e-6f) << c.Label;
    EXPECT_LE(mix.Pro, 0.4f + 1e-6f) << c.Label;
  }
}

TEST_F(PlayerSkillRatingTest, ReportLifeStartsFromTheRatingAsRead) {
  // These read as 1 and 0, so a worthless life leaves 0.75 and one life. Working from the raw
  // values would give 5.25 and -2.
  Store(7.0f, -3);
  PlayerSkillRating::ReportLife(10, 0, 0.0f);
  EXPECT_FLOAT_EQ(0.75f, PlayerSkillRating::Rating());
  EXPECT_EQ(1, PlayerSkillRating::Lives());

  // The count stops at the largest int, since adding one would overflow.
  Store(0.5f, 2147483647);
  PlayerSkillRating::ReportLife(10, 0, 0.0f);
  EXPECT_EQ(2147483647, PlayerSkillRating::Lives());
}

// Puts the engine's generator where its next draw is `v` (0 and 1 exactly, anything else to within
// a step of its 2^24 grid). The state is built from the generator's own arithmetic, so the draw is
// checked: a changed generator fails here instead of quietly testing some other value.
void NextDrawIs(float v) {
  // 16777215 is 2^24 - 1, so 1 maps to 24 set bits. The shift by 40 then places those bits at the
  // top of the 64-bit word.
  const auto bits = static_cast<std::uint64_t>(std::lround(static_cast<double>(v) * 16777215.0));
  const Engine::Random::State state{bits << 40, 0};
  Engine::Random::SetState(state);
  const float drawn = Engine::Random::Value();
  ASSERT_TRUE(v == 0.0f || v == 1.0f ? drawn == v : std::abs(drawn - v) < 1e-6f) << v << " drew " << drawn;
  // The check used up the draw, so the state is put back for the caller to draw the same value.
  Engine::Random::SetState(state);
}

TEST_F(PlayerSkillRatingTest, RandomSkillCutsOneDrawAtTheShares) {
  struct Case {
    const char* Matching;
    const char* FixedMix;
    float Draw;
    BotSkill Expected;
  };
  // One draw is compared with running totals of the shares. The even mix cuts at 0.25 and 0.75,
  // and the draws sit just beside each cut to stay clear of rounding.
  const Case cases[] = {
      // The even mix: a quarter, a half, a quarter.
      {"false", "", 0.0f, BotSkill::Beginner},
      {"false", "", 0.249f, BotSkill::Beginner},
      {"false", "", 0.251f, BotSkill::Average},
      {"false", "", 0.749f, BotSkill::Average},
      {"false", "", 0.751f, BotSkill::Pro},
      {"false", "", 1.0f, BotSkill::Pro},
      // A skill with no share is never dealt, not even at either end of the draw.
      {"true", "1,0,0", 0.7f, BotSkill::Beginner},
      {"true", "1,0,0", 1.0f, BotSkill::Beginner},
      {"true", "1,1,0", 1.0f, BotSkill::Average},
      {"true", "0,1,0", 0.0f, BotSkill::Average},
      {"true", "0,1,0", 1.0f, BotSkill::Average},
      {"true", "0,0,1", 0.0f, BotSkill::Pro},
  };
  for (const Case& c : cases) {
    Remote->Set(ArenaTuning::KeySkillMatching, c.Matching);
    SetRemote(ArenaTuning::KeySkillMix, c.FixedMix);
    // A fatal assertion inside a helper only leaves the helper, so this wrapper is what ends the
    // test when the draw is wrong.
    ASSERT_NO_FATAL_FAILURE(NextDrawIs(c.Draw));
    EXPECT_EQ(c.Expected, PlayerSkillRating::RandomSkill()) << c.Matching << " / " << c.FixedMix << " @ " << c.Draw;
  }
}

}  // namespace
