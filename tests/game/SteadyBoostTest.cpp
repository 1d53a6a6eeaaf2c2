// A match in which the player boosts without a break, by a second finger or by the BOOST button,
// counted frame by frame after a warm-up. Boosting sheds food, draws glows and sparks and lowers
// the score every 0.15 s; none of it may allocate. A frame may allocate when something new enters
// it: a bot joins or dies, or a text shows a run of characters never measured before (shaping a
// run through SDL_ttf allocates HarfBuzz's buffer; the HUD's score, rank and leaderboard show new
// numbers as the scores change), or a snake's trail outgrows its nodes and no dead snake's trail
// has handed a block of them back. The other frames allocate nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Art/SoundLibrary.h"
#include "GameSceneFixture.h"
#include "Utilities/PathPointList.h"
#include "engine/core/Mathf.h"
#include "tests/support/AllocationCounter.h"

namespace {

using Engine::Input;
using Engine::Vector2;

class SteadyBoostTest : public GameSceneFixture {
 protected:
  SteadyBoostTest() : GameSceneFixture({}, 12) {}

  std::vector<int> SnakeIds() const {
    std::vector<int> ids;
    for (const Gameplay::SnakeActor* snake : director->Arena.Snakes) ids.push_back(snake->Id);
    return ids;
  }

  static long RunsShaped() { return Engine::FontMetricsRunsShaped(); }

  // The stick finger goes round a circle, a turn every three seconds, so the player circles in
  // the middle of the arena instead of running into a wall.
  void TurnStick() {
    stickAngle += 2.0f * Engine::Mathf::Deg2Rad;
    Input::PointerMove(0, {300.0f + 60.0f * std::cos(stickAngle), 300.0f + 60.0f * std::sin(stickAngle)});
  }
  void Circle(float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
      TurnStick();
      Frames(1);
    }
  }

  float stickAngle = 0.0f;
};

TEST_F(SteadyBoostTest, BoostingAllocatesNothingButForNewBotsAndNewTexts) {
  struct Way {
    const char* name;
    bool button;
  };
  for (const Way way : {Way{"a second finger", false}, Way{"the BOOST button", true}}) {
    SCOPED_TRACE(way.name);
    Relaunch();
    // The sounds generated at start-up arrive once, before the match.
    (void)Art::SoundLibrary::Get();
    Frames(2);
    Click("Canvas/MainMenu/PlayOfflineButton");
    ASSERT_EQ(State(), Core::GameState::Playing);
    Gameplay::SnakeActor* player = director->Arena.Player;
    // Enough score to boost for the whole run.
    player->Score = 3000;
    Frames(2);
    player->Translate(50.0f - player->HeadPosition.x, 50.0f - player->HeadPosition.y);
    player->HeadPosition = {50.0f, 50.0f};
    // The stick steers; the boost comes from the other side of the screen.
    Input::PointerDown(0, {300, 300});
    Circle(0.1f);
    Input::PointerDown(1, way.button ? ScreenCentre("Canvas/HUD/JoystickControls/BoostButton") : Vector2{1000, 300});
    // Warm-up: the pellet views, the sprite pools and the texts on screen reach their sizes.
    Circle(3.0f);
    ASSERT_EQ(director->Arena.Player, player) << "the player lived through the warm-up";
    ASSERT_TRUE(player->IsBoosting);

    int quiet = 0;
    int quietAllocating = 0;
    long quietAllocations = 0;
    for (int frame = 0; frame < 300 && director->Arena.Player == player; ++frame) {
      const std::vector<int> idsBefore = SnakeIds();
      TurnStick();
      const long shapedBefore = RunsShaped();
      const long blocksBefore = Utilities::PathPointList::BlocksMade();
      long allocations = 0;
      {
        const Testing::AllocationCounter counter;
        Frames(1);
        allocations = counter.Count();
      }
      if (director->Arena.Player != player) break;
      ASSERT_TRUE(player->IsBoosting) << "frame " << frame;
      if (SnakeIds() != idsBefore || RunsShaped() != shapedBefore || Utilities::PathPointList::BlocksMade() != blocksBefore) continue;
      ++quiet;
      quietAllocating += allocations > 0 ? 1 : 0;
      quietAllocations += allocations;
    }
    Input::PointerUp(1, {1000, 300});
    Input::PointerUp(0, {300, 300});
    EXPECT_GE(quiet, 100) << "too few frames without anything new to show anything";
    EXPECT_EQ(quietAllocating, 0) << quietAllocations << " allocations in " << quietAllocating << " of " << quiet
                                  << " frames with nothing new in them";
  }
}

}  // namespace
