/*
 * Checks steering by touch in a running arena, from a pointer event to the heading and boost asked
 * of the player's snake. The Down, Move and Up helpers feed the input and run a frame, in which
 * the event passes through the touch area's relay to the swipe steering. The tests then read the
 * arena's steering intent, the boost request and the arrow's position and tint. Drag steering
 * measures from where the finger landed, while classic mode aims from the snake's head at the
 * finger. Since the snake keeps moving during those frames, expected angles in classic mode are
 * worked out anew from the current head position.
 */
#include "UI/Controls/SwipeSteering.h"

#include <cmath>

#include "ArenaFixture.h"
#include "UI/Controls/PointerRelay.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using Core::GameFlowController;
using Core::GameState;
using Engine::Input;
using Engine::Vector2;
using UI::Controls::SwipeSteering;

constexpr float Rad2Deg = 180.0f / 3.14159265f;

// The real arena with the player spawned, a full-screen touch area feeding the swipe steering,
// and the arrow sprite in the world.
class SwipeSteeringTest : public ArenaFixture {
 protected:
  // The order matters: the swipe is wired to the arena and the relay before the player is spawned,
  // and the state becomes Playing before the first touch, because touches without a steered snake
  // are ignored.
  SwipeSteeringTest() {
    Engine::Scene& scene = runtime->GetScene();
    scene.CreateObject("EventSystem")->AddComponent<Engine::EventSystem>();
    Engine::GameObject* canvasObject = scene.CreateObject("Canvas");
    canvasObject->AddComponent<Engine::Canvas>();
    Engine::GameObject* area = scene.CreateObject("SwipeArea", canvasObject);
    auto* rect = area->AddComponent<Engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    // With anchors at both corners and no extra size, the area covers the whole canvas, so a touch
    // at any point of it reaches the relay.
    rect->SizeDelta = {};
    area->AddComponent<Engine::Image>()->Tint = {0, 0, 0, 0};
    auto* relay = area->AddComponent<UI::Controls::PointerRelay>();
    arrow = scene.CreateObject("DirectionArrow");
    arrowSprite = arrow->AddComponent<Engine::SpriteRenderer>();
    swipe = scene.CreateObject("SwipeControls")->AddComponent<SwipeSteering>();
    swipe->arena = &director->Arena;
    swipe->directionArrow = arrow;
    swipe->Listen(*relay);
    Frames(1);
    director->SpawnPlayer("Tester", 100, false);
    GameFlowController::SetState(GameState::Playing);
    player = director->Arena.Player;
    // Setting both headings keeps the snake swimming straight at 30 degrees, with no turn in
    // progress when a test begins.
    player->Heading = player->TargetHeading = 30.0f;
    swipe->ResetSteering();
    Frames(30);  // the camera settles on the player
  }

  // What the swipe asks of the player's snake; the director applies it on the next frame.
  const Gameplay::SteeringIntent& steering() const { return director->Arena.PlayerSteering; }

  // The event takes effect in the frame that follows it, so a check right after this call sees the
  // result. The snake has also swum on by one frame.
  void Down(int id, Vector2 at) {
    Input::PointerDown(id, at);
    Frames(1);
  }
  void Move(int id, Vector2 at) {
    Input::PointerMove(id, at);
    Frames(1);
  }
  void Up(int id, Vector2 at) {
    Input::PointerUp(id, at);
    Frames(1);
  }
  // Good only for the current frame, since the head and the camera both move.
  Vector2 HeadOnScreen() const { return arena.Camera->WorldToScreenPoint(player->HeadPosition).XY(); }

  Engine::GameObject* arrow = nullptr;
  Engine::SpriteRenderer* arrowSprite = nullptr;
  SwipeSteering* swipe = nullptr;
  Gameplay::SnakeActor* player = nullptr;
};

TEST_F(SwipeSteeringTest, ArrowATouchWithoutMovementKeepsTheHeading) {
  const float heading = player->Heading;
  Down(0, {200, 200});
  EXPECT_FLOAT_EQ(steering().TargetHeading, heading);
  ASSERT_TRUE(arrow->ActiveSelf());
  EXPECT_TRUE(swipe->IsVisible);
  // The arrow floats 0.95 units ahead of the head along the heading. At 30 degrees that is about
  // 0.82 to the right and 0.48 up.
  const Vector2 ahead = arrow->GetTransform().Position().XY() - player->HeadPosition;
  EXPECT_NEAR(ahead.Magnitude(), 0.95f, 1e-3f);
  EXPECT_NEAR(std::atan2(ahead.y, ahead.x) * Rad2Deg, heading, 1e-2f);
  EXPECT_NEAR(arrow->GetTransform().Rotation(), heading, 1e-2f);
  EXPECT_FLOAT_EQ(arrowSprite->Tint.a, 1.0f);
}

TEST_F(SwipeSteeringTest, ArrowTheHeadingFollowsTheDragFromWhereTheFingerLanded) {
  const float heading = player->Heading * 3.14159265f / 180.0f;
  Down(0, {600, 300});
  Move(0, {600, 400});
  Move(0, {500, 400});
  // 100 pixels up and 100 left at 12 world units per 720 pixels, after the 0.25 head start.
  const float k = 12.0f / 720.0f;
  // The head start points along the old heading, here (0.217, 0.125), and 100 pixels make 1.667
  // units. The sum is about (-1.450, 1.792), which gives a heading near 129 degrees. Without the
  // head start it would be 135.
  const Vector2 drag = Vector2{std::cos(heading), std::sin(heading)} * 0.25f + Vector2{-100.0f * k, 100.0f * k};
  EXPECT_NEAR(steering().TargetHeading, std::atan2(drag.y, drag.x) * Rad2Deg, 1e-2f);

  Up(0, {500, 400});
  // The swipe counts as hidden at once, but the arrow object stays active until its fade ends,
  // somewhere between 11 and 23 frames after the lift.
  EXPECT_FALSE(swipe->IsVisible);
  Frames(10);
  EXPECT_TRUE(arrow->ActiveSelf());  // still fading out
  EXPECT_LT(arrowSprite->Tint.a, 0.6f);
  Frames(12);
  EXPECT_FALSE(arrow->ActiveSelf());
}

TEST_F(SwipeSteeringTest, ClassicKeepsAimingAtAStillFinger) {
  swipe->classicMode = true;
  const Vector2 finger = HeadOnScreen() + Vector2{0.0f, 200.0f};
  Down(0, finger);
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    // The finger rests while the head swims on, so the angle changes from frame to frame and has
    // to be worked out after the frame has run.
    const Vector2 d = finger - HeadOnScreen();
    EXPECT_NEAR(steering().TargetHeading, std::atan2(d.y, d.x) * Rad2Deg, 1e-2f) << "frame " << i;
  }
  Up(0, finger);
  // Taken after the finger has gone: from here on the last heading stays, even though the head
  // moves further.
  const float before = steering().TargetHeading;
  Frames(5);
  EXPECT_FLOAT_EQ(steering().TargetHeading, before);
}

TEST_F(SwipeSteeringTest, ClassicAFingerOnTheHeadChangesNothing) {
  swipe->classicMode = true;
  player->Heading = player->TargetHeading = 30.0f;
  // Events straight to the handler: the head has not moved since the position was taken.
  swipe->OnPointerDown(0, HeadOnScreen() + Vector2{1.0f, 1.0f});
  EXPECT_FALSE(steering().HasHeading);
  swipe->OnDrag(0, HeadOnScreen() + Vector2{0.0f, -3.0f}, {0.0f, -4.0f});
  EXPECT_NEAR(steering().TargetHeading, -90.0f, 1e-3f);
}

TEST_F(SwipeSteeringTest, ADoubleTapBoostsOnScaledTime) {
  Down(0, {300, 300});
  Up(0, {300, 300});
  EXPECT_FALSE(swipe->BoostRequested);
  // A frozen game holds the window open; it is game time that counts here.
  Engine::Time::SetTimeScale(0.0f);
  // Sixty frames at time scale 0 add no game time, so the second tap still falls inside the
  // window.
  Frames(60);
  Down(0, {300, 300});
  EXPECT_TRUE(swipe->BoostRequested);
  Up(0, {300, 300});
  EXPECT_FALSE(swipe->BoostRequested);

  Engine::Time::SetTimeScale(1.0f);
  // Lets the earlier taps run out, so the next touch counts as a first tap. The 30 frames further
  // down are then already too long for a double tap.
  Frames(40);
  Down(0, {300, 300});
  Up(0, {300, 300});
  Frames(30);
  Down(0, {300, 300});
  EXPECT_FALSE(swipe->BoostRequested);
}

TEST_F(SwipeSteeringTest, ASecondFingerBoostsUntilItLifts) {
  Down(1, {300, 300});
  // Waits out the double-tap window, so the boost below can come only from the second finger.
  Frames(40);
  Down(2, {900, 300});
  EXPECT_TRUE(swipe->BoostRequested);
  Down(3, {700, 100});  // a third finger changes nothing
  Up(3, {700, 100});
  EXPECT_TRUE(swipe->BoostRequested);
  // Lifting the steering finger does not end the boost, which belongs to finger 2.
  Up(1, {300, 300});
  EXPECT_TRUE(swipe->BoostRequested);
  Up(2, {900, 300});
  EXPECT_FALSE(swipe->BoostRequested);
}

TEST_F(SwipeSteeringTest, WithNothingToSpendOnlyASecondFingerKeepsBoosting) {
  player->Score = 0;
  Down(0, {300, 300});
  Up(0, {300, 300});
  // The double tap asks for a boost, but with a score of 0 the request is gone after the frames
  // that follow. Finger 0 stays down, which makes finger 1 the second finger.
  Down(0, {300, 300});
  Frames(1);
  EXPECT_FALSE(swipe->BoostRequested);
  Down(1, {900, 300});
  Frames(1);
  EXPECT_TRUE(swipe->BoostRequested);
}

TEST_F(SwipeSteeringTest, WithoutASteeredSnakeTouchesAreIgnored) {
  GameFlowController::SetState(GameState::Settings);  // the page's preview snake does not exist
  Down(0, {300, 300});
  // -1 means that no finger is steering.
  EXPECT_EQ(swipe->steerPointerId, -1);
  EXPECT_FALSE(swipe->IsVisible);
  Up(0, {300, 300});

  GameFlowController::SetState(GameState::Playing);
  Down(0, {300, 300});
  Up(0, {300, 300});
  Down(0, {300, 300});
  ASSERT_TRUE(swipe->BoostRequested);
  // Called while the finger is still down. The arrow goes at once, with no fade and no frame in
  // between.
  swipe->HandlePlayerDeath();
  EXPECT_FALSE(swipe->BoostRequested);
  EXPECT_FALSE(swipe->IsVisible);
  EXPECT_FALSE(arrow->ActiveSelf());
  swipe->ResetSteering();
  EXPECT_EQ(swipe->steerPointerId, -1);
  // The swipe's own alpha is back at full for the next touch, while the sprite itself stays
  // transparent.
  EXPECT_FLOAT_EQ(swipe->alpha, 1.0f);
  EXPECT_FLOAT_EQ(arrowSprite->Tint.a, 0.0f);
}

}  // namespace
