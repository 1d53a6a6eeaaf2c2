#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameSceneFixture.h"
#include "Settings/PlayerPrefsKeys.h"
#include "UI/Controls/ControlScheme.h"
#include "UI/Controls/SwipeSteering.h"
#include "UI/MessageToast.h"
#include "engine/core/Mathf.h"
#include "engine/render/Camera.h"

namespace {

using Core::GameState;
using Engine::Input;
using Engine::Vector2;
using UI::Controls::ControlScheme;
using UI::Controls::VirtualJoystick;

// Headings come as atan2 gives them, in (-180, 180]; compare them as angles.
float AngleBetween(float a, float b) { return std::fabs(Engine::Mathf::DeltaAngle(a, b)); }

class GameFlowControlsTest : public GameSceneFixture {
 protected:
  void StartMatch() {
    Frames(2);
    Click("Canvas/MainMenu/PlayOfflineButton");
    ASSERT_EQ(State(), GameState::Playing);
    // Boosting costs score, so give the player some to spend.
    director->Arena.Player->Score = 300;
    Seconds(0.3f);
  }

  // Finger `id` lands at `from` and drags by `drag` pixels in two steps; it stays down. The
  // director reads the steering before the controls read the frame's input, so one more frame.
  void Drag(int id, Vector2 from, Vector2 drag) {
    Input::PointerDown(id, from);
    Frames(1);
    Input::PointerMove(id, from + drag * 0.5f);
    Frames(1);
    Input::PointerMove(id, from + drag);
    Frames(2);
  }

  void Tap(int id, Vector2 at) {
    Input::PointerDown(id, at);
    Frames(1);
    Input::PointerUp(id, at);
    Frames(1);
  }

  std::string Toast() const { return game.Interface.Toast->label->GetText(); }
  int StoredScheme() const { return Engine::PlayerPrefs::GetInt(Settings::PlayerPrefsKeys::ControlScheme.Name, -1); }
};

TEST_F(GameFlowControlsTest, TheControlsButtonCyclesThroughTheThreeSchemes) {
  StartMatch();
  EXPECT_EQ(ControlScheme::Current(), ControlScheme::Mode::Joystick);

  Click("Canvas/HUD/CycleControlsButton");
  EXPECT_EQ(Toast(), "Arrow Control");
  EXPECT_EQ(StoredScheme(), static_cast<int>(ControlScheme::Mode::Arrow));
  EXPECT_FALSE(Object("Canvas/HUD/JoystickControls").ActiveSelf());
  EXPECT_TRUE(Object("Canvas/HUD/SwipeControls").ActiveSelf());
  EXPECT_FALSE(game.Interface.SwipeSteering->classicMode);

  Click("Canvas/HUD/CycleControlsButton");
  EXPECT_EQ(Toast(), "Classic Control");
  EXPECT_EQ(StoredScheme(), static_cast<int>(ControlScheme::Mode::Classic));
  EXPECT_TRUE(Object("Canvas/HUD/SwipeControls").ActiveSelf());
  EXPECT_TRUE(game.Interface.SwipeSteering->classicMode);

  Click("Canvas/HUD/CycleControlsButton");
  EXPECT_EQ(Toast(), "Joystick Control");
  EXPECT_EQ(StoredScheme(), static_cast<int>(ControlScheme::Mode::Joystick));
  EXPECT_TRUE(Object("Canvas/HUD/JoystickControls").ActiveSelf());
  EXPECT_FALSE(Object("Canvas/HUD/SwipeControls").ActiveSelf());
  // The tap on the button did not steer.
  EXPECT_FALSE(director->Arena.PlayerSteering.HasHeading);
}

TEST_F(GameFlowControlsTest, CyclingOutsideAMatchDoesNothing) {
  Frames(2);
  flow->HandleCommand("CycleControls");
  EXPECT_EQ(StoredScheme(), -1);
  EXPECT_EQ(ControlScheme::Current(), ControlScheme::Mode::Joystick);
}

TEST_F(GameFlowControlsTest, ArrowAndClassicSteerThePlayer) {
  StartMatch();
  Click("Canvas/HUD/CycleControlsButton");
  ASSERT_EQ(ControlScheme::Current(), ControlScheme::Mode::Arrow);
  Gameplay::SnakeActor* player = director->Arena.Player;
  // Arrow: the heading follows the drag, wherever it started (the arrow starts a hair ahead of
  // the head, hence the slack).
  Drag(0, {900, 200}, {0, 120});
  EXPECT_LT(AngleBetween(player->TargetHeading, 90.0f), 6.0f);
  Input::PointerUp(0, {900, 320});
  Frames(1);

  Click("Canvas/HUD/CycleControlsButton");
  ASSERT_EQ(ControlScheme::Current(), ControlScheme::Mode::Classic);
  // Classic: the head keeps turning towards the finger's place on the screen, also while the
  // head moves under a finger that holds still.
  const Vector2 finger = game.Arena.Camera->WorldToScreenPoint(player->HeadPosition).XY() + Vector2{-250, 0};
  Drag(0, finger, {0, 0});
  Seconds(0.5f);
  const Vector2 towards = finger - game.Arena.Camera->WorldToScreenPoint(player->HeadPosition).XY();
  EXPECT_LT(AngleBetween(player->TargetHeading, std::atan2(towards.y, towards.x) * Engine::Mathf::Rad2Deg), 3.0f);
  EXPECT_LT(AngleBetween(player->TargetHeading, 180.0f), 45.0f);
  Input::PointerUp(0, finger);
  Frames(1);
}

TEST_F(GameFlowControlsTest, ADoubleTapOfTheStickBoostsWhileHeld) {
  StartMatch();
  Gameplay::SnakeActor* player = director->Arena.Player;
  Tap(0, {300, 300});
  EXPECT_FALSE(player->IsBoosting);
  Input::PointerDown(0, {300, 300});
  Frames(3);
  EXPECT_TRUE(director->Arena.PlayerSteering.Boost);
  EXPECT_TRUE(player->IsBoosting);
  Input::PointerUp(0, {300, 300});
  Frames(3);
  EXPECT_FALSE(player->IsBoosting);

  // Taps further apart than the window do not boost.
  Tap(0, {300, 300});
  Seconds(0.7f);
  Input::PointerDown(0, {300, 300});
  Frames(3);
  EXPECT_FALSE(player->IsBoosting);
  Input::PointerUp(0, {300, 300});
  Frames(1);
}

TEST_F(GameFlowControlsTest, ASecondFingerBoostsWhileTheFirstSteers) {
  StartMatch();
  Gameplay::SnakeActor* player = director->Arena.Player;
  Drag(0, {300, 300}, {0, 80});
  EXPECT_NEAR(player->TargetHeading, 90.0f, 2.0f);
  EXPECT_FALSE(player->IsBoosting);
  Input::PointerDown(1, {1000, 300});
  Frames(3);
  EXPECT_TRUE(player->IsBoosting);
  EXPECT_NEAR(player->TargetHeading, 90.0f, 2.0f);
  Input::PointerUp(1, {1000, 300});
  Frames(3);
  EXPECT_FALSE(player->IsBoosting);

  // The same with swipe steering.
  Input::PointerUp(0, {300, 380});
  Frames(1);
  Click("Canvas/HUD/CycleControlsButton");
  Drag(0, {900, 200}, {-120, 0});
  Input::PointerDown(1, {300, 500});
  Frames(3);
  EXPECT_TRUE(player->IsBoosting);
  EXPECT_LT(AngleBetween(player->TargetHeading, 180.0f), 6.0f);
  Input::PointerUp(1, {300, 500});
  Frames(3);
  EXPECT_FALSE(player->IsBoosting);
}

}  // namespace
