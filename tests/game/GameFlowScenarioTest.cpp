/*
 * Plays the whole scene without a window, through taps, drags, keys and typed text, and checks
 * what a player would notice: the flow state, labels, toasts, stored values and the arena's
 * snakes. A test usually runs two frames, presses a play button, then steps frames at 60 to the
 * simulated second until the state it waits for arrives. The flow state is read through a static
 * call, while snakes are reached through the director, whose player pointer is null when no match
 * is running. Timed checks therefore count frames and never depend on the machine's speed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "Gameplay/ArenaBounds.h"
#include "GameSceneFixture.h"
#include "SnakePlacement.h"
#include "UI/MessageToast.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/ui/InputField.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using Core::GameFlowController;
using Core::GameState;
using Engine::Input;
using Engine::Mathf;
using Engine::Time;
using Engine::Vector2;
using Gameplay::SnakeActor;

// Unit vector for a heading in degrees: 0 points along +x and 90 along +y, the same sense in which
// the stick's drags are turned into headings.
Vector2 Direction(float degrees) { return {std::cos(degrees * Mathf::Deg2Rad), std::sin(degrees * Mathf::Deg2Rad)}; }

class GameFlowScenarioTest : public GameSceneFixture {
 protected:
  // Finger 0 lands at `from` and drags by `drag` pixels; it stays down.
  // The director reads the stick before the stick reads the frame's input, so the heading
  // follows one frame later.
  void Stick(Vector2 from, Vector2 drag) {
    Input::PointerDown(0, from);
    // The press gets a frame of its own so that it is read at `from`, the point the drag is then
    // measured from.
    Frames(1);
    Input::PointerMove(0, from + drag);
    Frames(2);
  }

  // Call it before the next Click: both use pointer 0 unless told otherwise, and the finger from
  // Stick is still down.
  void ReleaseStick(Vector2 at) {
    Input::PointerUp(0, at);
    Frames(1);
  }

  std::string Toast() const { return game.Interface.Toast->label->GetText(); }

  // Types into the field only when a name is given; the tap comes first because typed text goes to
  // the focused field. It does not check that the match began, so callers assert what they rely
  // on.
  void StartOffline(const std::string& name = "") {
    Frames(2);
    if (!name.empty()) {
      Click("Canvas/MainMenu/PlayerNameField");
      Input::TypeText(name);
      Frames(1);
    }
    Click("Canvas/MainMenu/PlayOfflineButton");
  }
};

// A name typed with a CJK keyboard's spaces only is no name at all.
TEST_F(GameFlowScenarioTest, ANameOfIdeographicSpacesBecomesTheDefaultName) {
  // An ASCII space sits between the wide ones. Trimming ASCII spaces alone would remove nothing
  // here, since both ends are U+3000, and the snake would carry a name that looks empty.
  StartOffline("\u3000\u3000 \u3000");
  ASSERT_NE(director->Arena.Player, nullptr);
  EXPECT_EQ(director->Arena.Player->DisplayName, "Your Name");
}

TEST_F(GameFlowScenarioTest, EnterOnTheMenuStartsPlay) {
  Frames(2);
  // The key is held for a single frame, and the match has to begin within that frame, as no other
  // runs before the state is checked.
  Input::SetKeyHeld(Engine::KeyCode::Enter, true);
  Frames(1);
  Input::SetKeyHeld(Engine::KeyCode::Enter, false);
  EXPECT_EQ(State(), GameState::Playing);
  EXPECT_FALSE(flow->OnlineMatch());
}

TEST_F(GameFlowScenarioTest, TheTypedNameIsKeptAndFillsTheFieldAtTheNextStart) {
  StartOffline("  Zo\u00eb  ");
  ASSERT_EQ(State(), GameState::Playing);
  // The "?" default tells a name that was never stored from one stored wrongly. The outer spaces
  // are gone while the non-ASCII letter survives.
  EXPECT_EQ(Engine::PlayerPrefs::GetString("player_name", "?"), "Zo\u00eb");

  Relaunch();
  Frames(2);
  // Nothing is typed this time, so the text can only come from what the first start stored.
  EXPECT_EQ(game.Interface.PlayerNameField->GetText(), "Zo\u00eb");
  Click("Canvas/MainMenu/PlayOfflineButton");
  ASSERT_NE(director->Arena.Player, nullptr);
  EXPECT_EQ(director->Arena.Player->DisplayName, "Zo\u00eb");
}

TEST_F(GameFlowScenarioTest, AFullOfflineMatchFromTheMenuToTheWallAndBack) {
  StartOffline("Ana");
  ASSERT_EQ(State(), GameState::Playing);
  SnakeActor* player = director->Arena.Player;
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->DisplayName, "Ana");
  EXPECT_FALSE(flow->OnlineMatch());
  EXPECT_FALSE(director->NamePlatesAllowed);
  EXPECT_FALSE(Object("Canvas/LeaderboardArea/Leaderboard").ActiveSelf());

  // The default scheme is the stick: the heading follows the drag's angle.
  EXPECT_TRUE(Object("Canvas/HUD/JoystickControls").ActiveSelf());
  // Equal x and y give atan2(60, 60), which is 45 degrees.
  Stick({300, 300}, {60, 60});
  EXPECT_NEAR(player->TargetHeading, 45.0f, 1.0f);
  // The drag is still measured from the press at (300, 300), so a finger at (250, 300) means 180
  // degrees. Measured from its last place, (360, 360), it would be about 209.
  Input::PointerMove(0, Vector2{300, 300} + Vector2{-50, 0});
  Frames(2);
  EXPECT_NEAR(player->TargetHeading, 180.0f, 1.0f);
  ReleaseStick({250, 300});

  // Eating shows in the score label.
  const int startScore = player->Score;
  for (int i = 0; i < 60 * 20 && player->Score <= startScore && director->Arena.Player; ++i) Frames(1);
  ASSERT_EQ(director->Arena.Player, player);
  EXPECT_GT(player->Score, startScore);
  EXPECT_EQ(GameFlowController::CurrentScore(), player->Score);
  EXPECT_EQ(TextOf("Canvas/HUD/ScoreLabel"), "Your Score : " + std::to_string(player->Score));

  // A bot crossing behind the head dies on the player's body.
  Place(player, {50.0f, 50.0f});
  Frames(1);
  // Bots swerve from a body they see coming, so this one starts with its head already on the
  // player's body, two thirds of the way down (bots pass through the samples nearest the head).
  ASSERT_GT(player->BodyPathCount, 6);
  // With more than 6 samples the integer division gives at least index 4 (7 * 2 / 3), which keeps
  // the spot away from the head.
  const Vector2 onBody = player->BodyPath[static_cast<std::size_t>(player->BodyPathCount * 2 / 3)];
  // The bot starts 0.2 to the player's left and faces right, back across the body. For a player
  // heading 180 it sits 0.2 below the sample and heads 90, straight up.
  SnakeActor* bot =
      AddBrainlessBot(*director, onBody + Direction(player->Heading + 90.0f) * 0.2f, player->Heading - 90.0f, 10);
  for (int i = 0; i < 120 && player->Kills == 0; ++i) Frames(1);
  // Dead snakes leave the arena in the frame they die.
  EXPECT_EQ(std::find(director->Arena.Snakes.begin(), director->Arena.Snakes.end(), bot), director->Arena.Snakes.end());
  ASSERT_EQ(director->Arena.Player, player);
  EXPECT_EQ(player->Kills, 1);
  // The flow's count and its label follow the snake's own count, so they get one more frame.
  Frames(1);
  EXPECT_EQ(flow->MatchKills(), 1);
  ASSERT_NE(flow->Labels().killsLabel, nullptr);
  EXPECT_EQ(flow->Labels().killsLabel->GetText(), "Kills : 1");

  // Into the east wall.
  Place(player, {Gameplay::ArenaBounds::Max - 6.0f, 50.0f});
  // A drag along +x is heading 0, which covers the last 6 units to the east wall well within the
  // ten seconds allowed below.
  Stick({300, 300}, {80, 0});
  for (int i = 0; i < 60 * 10 && State() == GameState::Playing; ++i) Frames(1);
  ReleaseStick({380, 300});
  ASSERT_EQ(State(), GameState::Dead);
  // The player is gone from the arena by now, so the score has to be read from the flow's kept
  // copy.
  const int finalScore = GameFlowController::FinalScore();
  EXPECT_GT(finalScore, 0);
  EXPECT_EQ(director->Arena.Player, nullptr);

  // Brackets the length of the death screen: still up after 90 frames, over after 18 more.
  Seconds(1.5f);
  EXPECT_EQ(State(), GameState::Dead);
  Seconds(0.3f);
  EXPECT_EQ(State(), GameState::Menu);
  // The menu's label has two spaces after the colon where the one in the HUD has one.
  EXPECT_EQ(TextOf("Canvas/MainMenu/LastScoreLabel"), "Your Score :  " + std::to_string(finalScore));
  ASSERT_NE(flow->Labels().bestScoreLabel, nullptr);
  EXPECT_EQ(flow->Labels().bestScoreLabel->GetText(), "Best Score: " + std::to_string(finalScore));
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("best_score", 0), finalScore);
  // Time for the panels' cross-fade to finish, since the state changes before the alphas reach
  // their end values.
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(game.Interface.MenuPanel->Alpha, 1.0f);
  EXPECT_FLOAT_EQ(game.Interface.HudPanel->Alpha, 0.0f);
}

TEST_F(GameFlowScenarioTest, ABlankNameFieldPlaysAsYourName) {
  StartOffline("   ");
  ASSERT_NE(director->Arena.Player, nullptr);
  EXPECT_EQ(director->Arena.Player->DisplayName, "Your Name");
}

TEST_F(GameFlowScenarioTest, AnOnlineMatchShowsTheLeaderboardAndFreezesTheArenaWhilePreparing) {
  Frames(2);
  const float pressedAt = Time::UnscaledTime();
  Click("Canvas/MainMenu/PlayOnlineButton");
  ASSERT_EQ(State(), GameState::Playing);
  EXPECT_TRUE(flow->OnlineMatch());
  EXPECT_TRUE(director->NamePlatesAllowed);
  EXPECT_TRUE(Object("Canvas/LeaderboardArea/Leaderboard").ActiveSelf());
  ASSERT_NE(flow->Labels().rankLabel, nullptr);
  EXPECT_FALSE(flow->Labels().rankLabel->GetGameObject().ActiveSelf());

  // The overlay starts with the second frame of the click (the pointer's release).
  const float startedAt = pressedAt + 2.0f / 60.0f;
  // Targets count from the overlay's start, so one step's rounding does not add to the next. It
  // must use unscaled time: scaled time stands still during the freeze and the loop would not end.
  const auto runUntil = [&](float t) {
    while (Time::UnscaledTime() < startedAt + t) Frames(1);
  };
  runUntil(0.3f);
  EXPECT_NE(runtime->GetScene().Find("Canvas/PreparingArena"), nullptr);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  // The freeze has to begin between 0.3 and 0.4 seconds and lift between 1.1 and 1.3, while the
  // overlay itself lasts a little longer, until 1.6 at the latest.
  runUntil(0.4f);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
  const Vector2 frozenHead = director->Arena.Player->HeadPosition;
  runUntil(1.1f);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
  // Compared exactly, because a time scale of zero must not let the head creep at all.
  EXPECT_EQ(director->Arena.Player->HeadPosition.x, frozenHead.x);
  runUntil(1.3f);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  runUntil(1.6f);
  EXPECT_EQ(runtime->GetScene().Find("Canvas/PreparingArena"), nullptr);
  EXPECT_NE(director->Arena.Player->HeadPosition.x, frozenHead.x);
}

TEST_F(GameFlowScenarioTest, AFingerHeldWhileTheArenaIsPreparedSteersOnceTheOverlayCloses) {
  Frames(2);
  Click("Canvas/MainMenu/PlayOnlineButton");
  ASSERT_EQ(State(), GameState::Playing);
  Frames(6);
  ASSERT_NE(runtime->GetScene().Find("Canvas/PreparingArena"), nullptr);

  // Pressed and dragged to the upper left over the overlay: nothing steers yet.
  const Vector2 down{640, 360};
  Input::PointerDown(0, down);
  Frames(1);
  for (int step = 1; step <= 5; ++step) {
    Input::PointerMove(0, down + Vector2{-12.0f * static_cast<float>(step), 12.0f * static_cast<float>(step)});
    Frames(1);
  }
  EXPECT_FALSE(director->Arena.PlayerSteering.HasHeading);

  // Twelve frames have passed since the click and 78 more follow, about 1.5 seconds in all, by
  // when the overlay has closed.
  Seconds(1.3f);
  ASSERT_EQ(runtime->GetScene().Find("Canvas/PreparingArena"), nullptr);
  EXPECT_TRUE(director->Arena.PlayerSteering.HasHeading) << "the held finger became the stick";
  // The press point and the finger's last place lie on one diagonal with this target, so the drag
  // points to 135 degrees whichever of them the stick measures from.
  Input::PointerMove(0, down + Vector2{-100.0f, 100.0f});
  Frames(1);
  EXPECT_NEAR(director->Arena.PlayerSteering.TargetHeading, 135.0f, 1.0f);
  Input::PointerUp(0, down + Vector2{-100.0f, 100.0f});
  Frames(1);
  EXPECT_FALSE(director->Arena.PlayerSteering.HasHeading);
}

TEST_F(GameFlowScenarioTest, WithoutInternetTheOnlineMatchIsRefused) {
  flow->IsInternetReachable = [] { return false; };
  Frames(2);
  Click("Canvas/MainMenu/PlayOnlineButton");
  EXPECT_EQ(State(), GameState::Menu);
  EXPECT_EQ(director->Arena.Player, nullptr);
  EXPECT_EQ(Toast(), "Check Your Internet Connection");
  // The offline button still plays.
  Click("Canvas/MainMenu/PlayOfflineButton");
  EXPECT_EQ(State(), GameState::Playing);
}

TEST_F(GameFlowScenarioTest, LosingTheConnectionForTwoChecksEndsTheOnlineMatch) {
  bool online = true;
  // Captured by reference, so flipping the local changes what the flow's next check sees.
  flow->IsInternetReachable = [&online] { return online; };
  Frames(2);
  Click("Canvas/MainMenu/PlayOnlineButton");
  ASSERT_EQ(State(), GameState::Playing);
  Seconds(2.0f);
  // One failed check is forgiven once the network is back.
  online = false;
  Seconds(0.5f);
  online = true;
  Seconds(1.5f);
  ASSERT_EQ(State(), GameState::Playing);
  online = false;
  int framesToMenu = 0;
  for (; framesToMenu < 60 * 3 && State() != GameState::Menu; ++framesToMenu) Frames(1);
  // A lost match skips the death screen: the menu follows as soon as the death is seen.
  EXPECT_EQ(State(), GameState::Menu);
  // Two failed checks a second apart need at least 60 frames. If the first comes almost a second
  // after the loss, the second falls near frame 120, and three frames are left for the return to
  // the menu.
  EXPECT_GE(framesToMenu, 60);
  EXPECT_LE(framesToMenu, 2 * 60 + 3);
  EXPECT_EQ(director->Arena.Player, nullptr);
  EXPECT_FALSE(flow->LostConnection());
  EXPECT_EQ(Toast(), "Check Your Internet Connection");
}

TEST_F(GameFlowScenarioTest, TheBackKeyQuitsOnlyFromTheMenu) {
  Frames(2);
  // The fixture's Quit hook only counts requests, so the scene runs on and the same test can go on
  // to play.
  PressBack();
  EXPECT_EQ(quitRequests, 1);

  Click("Canvas/MainMenu/PlayOfflineButton");
  ASSERT_EQ(State(), GameState::Playing);
  PressBack();
  EXPECT_EQ(State(), GameState::Playing);
  EXPECT_EQ(quitRequests, 1);

  director->Arena.Player->IsDead = true;
  Frames(2);
  ASSERT_EQ(State(), GameState::Dead);
  PressBack();
  EXPECT_EQ(State(), GameState::Dead);
  EXPECT_EQ(quitRequests, 1);
}

TEST_F(GameFlowScenarioTest, MenuButtonsDoNothingDuringAMatch) {
  StartOffline();
  ASSERT_EQ(State(), GameState::Playing);
  SnakeActor* player = director->Arena.Player;
  // Calling the flow directly goes past the event system, so its own state check has to refuse the
  // command; the tap further down tests the other barrier.
  flow->HandleCommand("StartMatch");
  flow->HandleCommand("StartOnlineMatch");
  Frames(1);
  EXPECT_EQ(director->Arena.Player, player);
  EXPECT_FALSE(flow->OnlineMatch());
  // The faded-out menu takes no touches.
  Seconds(0.3f);
  Click("Canvas/MainMenu/PlayOnlineButton");
  EXPECT_FALSE(flow->OnlineMatch());
}

TEST_F(GameFlowScenarioTest, AnUnknownCommandIsLoggedAsAWarningAndChangesNothing) {
  std::vector<std::string> warnings;
  Engine::Log::SetSink([&warnings](Engine::Log::Level level, std::string_view line) {
    if (level == Engine::Log::Level::Warning) warnings.emplace_back(line);
  });
  for (GameState state : {GameState::Menu, GameState::Playing}) {
    if (state == GameState::Playing) StartOffline();
    // Cleared after the match has started, so that a warning from the start is not counted as the
    // command's.
    warnings.clear();
    flow->HandleCommand("OpenNowhere");
    EXPECT_EQ(State(), state);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "[Flow] Unknown command 'OpenNowhere' ignored");
    // A known command says nothing, whether it applies now or not.
    flow->HandleCommand("CycleControls");
    EXPECT_EQ(warnings.size(), 1u);
  }
  // The sink holds a reference to the local `warnings`, so it must be removed before that goes out
  // of scope.
  Engine::Log::SetSink({});
}

}  // namespace
