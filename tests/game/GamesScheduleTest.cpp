/*
 * Checks how MarkShown turns the stored games-played count and the configured repeat into the next
 * due count, and how IsDue compares that mark with the same stored count.
 */
#include "Services/GamesSchedule.h"

#include <gtest/gtest.h>

#include <climits>

#include "Settings/PlayerPrefsKeys.h"
#include "RemoteConfigFixture.h"
#include "engine/core/PlayerPrefs.h"

namespace {

using Engine::PlayerPrefs;

class GamesScheduleTest : public RemoteConfigFixture {
 protected:
  GamesScheduleTest() { PlayerPrefs::UseInMemory(); }
  ~GamesScheduleTest() override { PlayerPrefs::UseInMemory(); }
};

TEST_F(GamesScheduleTest, NextDueCountsFromGamesPlayedAndStopsAtTheLimit) {
  struct Case {
    const char* remote;  // "on, first, repeat"; null for the defaults 1, 2, 3
    int played;
    int nextAt;
  };
  // With the default repeat of 3, 5 played gives 8. Repeats of 0 and -5 still advance by one, and
  // sums past INT_MAX stay there.
  const Case cases[] = {
      {nullptr, 5, 8}, {"1,2,0", 5, 6}, {"1,2,2147483647", 5, INT_MAX}, {nullptr, INT_MAX, INT_MAX}, {"1,0,-5", INT_MIN, INT_MIN + 1},
  };
  for (const Case& c : cases) {
    Remote->Clear();
    if (c.remote) Remote->Set("ads", c.remote);
    PlayerPrefs::SetInt(Settings::PlayerPrefsKeys::GamesPlayed.Name, c.played);
    const Services::GamesSchedule schedule("ads", "ads_next_at", 1, 2, 3);
    schedule.MarkShown();
    EXPECT_EQ(PlayerPrefs::GetInt("ads_next_at"), c.nextAt) << (c.remote ? c.remote : "defaults") << " after " << c.played;
    // Only the row already at INT_MAX remains due.
    EXPECT_EQ(schedule.IsDue(), c.nextAt == c.played);
  }
}

}  // namespace
