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

// Keys and a pad steer the player through the steering intent, whichever touch scheme is on.
class KeyboardSteeringTest : public GameFlowControlsTest, public ::testing::WithParamInterface<ControlScheme::Mode> {
 protected:
  KeyboardSteeringTest() { ControlScheme::SetCurrent(GetParam()); }

  // A match with the player in the middle of the arena, the bots far from it, so that a few
  // seconds of steering meet no wall and no body.
  void StartInTheMiddle() {
    StartMatch();
    for (Gameplay::SnakeActor* snake : director->Arena.Snakes) {
      const Vector2 at = snake == director->Arena.Player ? Vector2{50, 50} : Vector2{10, 10};
      snake->Translate(at.x - snake->HeadPosition.x, at.y - snake->HeadPosition.y);
      snake->HeadPosition = at;
    }
  }

  float Heading() const { return director->Arena.Player->Heading; }
  static void Hold(std::initializer_list<Engine::KeyCode> keys, bool held) {
    for (const Engine::KeyCode key : keys) Input::SetKeyHeld(key, held);
  }
};

TEST_P(KeyboardSteeringTest, ArrowsAndWasdPointOrTurnTheSnakeAndSpaceBoosts) {
  using Engine::KeyCode;
  StartInTheMiddle();
  struct Aim {
    std::initializer_list<KeyCode> keys;
    float heading;
  };
  const Aim aims[] = {{{KeyCode::Up}, 90.0f},
                      {{KeyCode::Up, KeyCode::Left}, 135.0f},
                      {{KeyCode::S, KeyCode::D}, -45.0f},
                      {{KeyCode::Down}, -90.0f},
                      {{KeyCode::W, KeyCode::Right}, 45.0f}};
  for (const Aim& aim : aims) {
    Hold(aim.keys, true);
    Seconds(1.0f);
    EXPECT_LT(AngleBetween(Heading(), aim.heading), 2.0f) << "towards " << aim.heading;
    Hold(aim.keys, false);
  }

  // Left alone turns counter-clockwise at the snake's own rate, for as long as it is held.
  Frames(2);
  float before = Heading();
  Hold({KeyCode::Left}, true);
  Seconds(0.25f);
  const float turned = Engine::Mathf::DeltaAngle(before, Heading());
  EXPECT_NEAR(turned, director->Arena.Player->TurnRate * director->Arena.Player->TurnRateScale * 0.25f, 12.0f);
  Hold({KeyCode::Left}, false);
  Frames(2);
  before = Heading();
  Seconds(0.5f);
  EXPECT_LT(AngleBetween(Heading(), before), 1.0f) << "let go, it runs straight on";

  Hold({KeyCode::Space}, true);
  Frames(2);
  EXPECT_TRUE(director->Arena.Player->IsBoosting);
  Hold({KeyCode::Space}, false);
  Frames(2);
  EXPECT_FALSE(director->Arena.Player->IsBoosting);
}

TEST_P(KeyboardSteeringTest, APadStickPointsTheSnakeAndATriggerBoosts) {
  StartInTheMiddle();
  Input::SetGamepadConnected(true);
  Input::SetGamepadStick({0.1f, 0.2f});  // inside the dead zone: nothing
  const float before = Heading();
  Seconds(0.5f);
  EXPECT_LT(AngleBetween(Heading(), before), 1.0f);

  Input::SetGamepadStick({-0.7f, -0.7f});
  Input::SetGamepadTriggers(0.0f, 0.9f);
  Seconds(1.0f);
  ASSERT_NE(director->Arena.Player, nullptr);
  EXPECT_LT(AngleBetween(Heading(), -135.0f), 2.0f);
  EXPECT_TRUE(director->Arena.Player->IsBoosting);
  Input::SetGamepadTriggers(0.0f, 0.0f);
  Frames(2);
  EXPECT_FALSE(director->Arena.Player->IsBoosting);
}

INSTANTIATE_TEST_SUITE_P(Schemes, KeyboardSteeringTest,
                         ::testing::Values(ControlScheme::Mode::Arrow, ControlScheme::Mode::Joystick, ControlScheme::Mode::Classic),
                         [](const ::testing::TestParamInfo<ControlScheme::Mode>& info) {
                           return std::string(ControlScheme::DisplayName(info.param));
                         });

}  // namespace
