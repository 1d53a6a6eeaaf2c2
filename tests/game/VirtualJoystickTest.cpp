#include "UI/Controls/VirtualJoystick.h"

#include "LayoutFixture.h"

namespace {

using Engine::Input;
using Engine::Vector2;
using UI::Controls::VirtualJoystick;

// The stick on a 1280 x 720 landscape canvas (1.2 pixels per unit): a 200-unit base and an
// 80-unit knob, so the knob travels at most (200 - 80) x 0.48 x 1.2 = 69.12 pixels.
class VirtualJoystickTest : public LayoutFixture {
 protected:
  VirtualJoystickTest() {
    auto* orientation = runtime->GetScene().CreateObject("Orientation")->AddComponent<UI::OrientationController>();
    orientation->scaler = scaler;
    Engine::RectTransform* root = AddRect("JoystickControls", {300, 300}, {-300, -150});
    base = AddRect("StickBase", {200, 200}, {}, &root->GetGameObject());
    base->GetGameObject().AddComponent<Engine::Image>();
    knob = AddRect("StickKnob", {80, 80}, {}, &root->GetGameObject());
    knob->GetGameObject().AddComponent<Engine::Image>();
    boostArea = AddRect("BoostArea", {100, 100}, {}, &root->GetGameObject());
    joystick = root->GetGameObject().AddComponent<VirtualJoystick>();
    joystick->steering = &steering;
    joystick->stickBase = base;
    joystick->stickKnob = knob;
    Frames(1);
  }
  Vector2 OnScreen(const Engine::RectTransform* rect) const { return canvas->CanvasToScreen(rect->Position()); }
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

  Engine::RectTransform *base = nullptr, *knob = nullptr, *boostArea = nullptr;
  VirtualJoystick* joystick = nullptr;
  Gameplay::SteeringIntent steering;
};

TEST_F(VirtualJoystickTest, TheStickAppearsUnderTheFingerAndFollowsIt) {
  EXPECT_FALSE(boostArea->GetGameObject().ActiveSelf());
  EXPECT_FALSE(base->GetGameObject().ActiveSelf());
  ASSERT_NE(joystick->GetGameObject().FindChild("FloatingStickZone"), nullptr);
  EXPECT_EQ(joystick->GetGameObject().FindChild("FloatingStickZone")->SiblingIndex(), 0);

  Down(0, {900, 500});  // anywhere on the screen, far from the stick's home
  EXPECT_TRUE(steering.HasHeading);
  EXPECT_TRUE(base->GetGameObject().ActiveSelf());
  EXPECT_NEAR(OnScreen(base).x, 900.0f, 1e-2f);
  EXPECT_NEAR(OnScreen(base).y, 500.0f, 1e-2f);

  Move(0, {900, 530});  // a 30-pixel pull, inside the rim: no drag threshold in the way
  EXPECT_NEAR(steering.TargetHeading, 90.0f, 1e-3f);
  EXPECT_NEAR(OnScreen(knob).y, 530.0f, 1e-2f);

  Up(0, {900, 530});
  EXPECT_FALSE(steering.HasHeading);
  EXPECT_FALSE(base->GetGameObject().ActiveSelf());
  EXPECT_EQ(base->AnchoredPosition, (Vector2{}));
  EXPECT_NEAR(steering.TargetHeading, 90.0f, 1e-3f);  // the last heading stays
}

TEST_F(VirtualJoystickTest, AtTheScreenEdgeTheBaseStaysVisibleAndTheKnobOnTheRim) {
  Down(0, {2, 715});
  const float half = 100.0f * 1.2f;
  EXPECT_NEAR(OnScreen(base).x, half, 1e-2f);
  EXPECT_NEAR(OnScreen(base).y, 720.0f - half, 1e-2f);

  Move(0, {1200, 720.0f - half - 300.0f});
  const float rim = 120.0f * 0.48f * 1.2f;
  const Vector2 offset = Vector2{1200.0f, 720.0f - half - 300.0f} - Vector2{half, 720.0f - half};
  const Vector2 expected = Vector2{half, 720.0f - half} + offset / offset.Magnitude() * rim;
  EXPECT_NEAR(OnScreen(knob).x, expected.x, 1e-2f);
  EXPECT_NEAR(OnScreen(knob).y, expected.y, 1e-2f);
  EXPECT_NEAR(steering.TargetHeading, std::atan2(offset.y, offset.x) * 180.0f / 3.14159265f, 1e-3f);
}

TEST_F(VirtualJoystickTest, ADoubleTapBoostsOnUnscaledTime) {
  Engine::Time::SetTimeScale(0.0f);  // frozen game: the tap window still closes
  Down(0, {400, 300});
  Up(0, {400, 300});
  EXPECT_FALSE(steering.Boost);
  Frames(12);  // 0.2 s
  Down(0, {410, 300});
  EXPECT_TRUE(steering.Boost);
  Frames(30);
  EXPECT_TRUE(steering.Boost);  // for as long as the second tap stays down
  Up(0, {410, 300});
  EXPECT_FALSE(steering.Boost);

  Frames(40);  // past the window opened by the last touch-down
  Down(0, {400, 300});
  Up(0, {400, 300});
  Frames(31);  // 0.53 s after that touch-down
  Down(0, {400, 300});
  EXPECT_FALSE(steering.Boost);
}

TEST_F(VirtualJoystickTest, ASecondFingerBoostsAndAThirdIsIgnored) {
  Down(1, {300, 300});
  Frames(40);
  Down(2, {1000, 300});
  EXPECT_TRUE(steering.Boost);
  Down(3, {800, 100});
  EXPECT_EQ(joystick->steerPointerId, 1);
  EXPECT_EQ(joystick->boostPointerId, 2);
  Up(3, {800, 100});
  EXPECT_TRUE(steering.Boost);

  Up(1, {300, 300});
  EXPECT_FALSE(steering.HasHeading);
  EXPECT_TRUE(steering.Boost);
  Up(2, {1000, 300});
  EXPECT_FALSE(steering.Boost);
}

// A held boost button outlasts the fingers on the stick: lifting the steering finger or a second
// finger does not end the boost, letting go of the button does (unless a second finger still boosts).
TEST_F(VirtualJoystickTest, AHeldBoostButtonKeepsBoostWhateverTheStickFingersDo) {
  Down(1, {300, 300});
  joystick->OnBoostDown();
  EXPECT_TRUE(steering.Boost);
  Up(1, {300, 300});
  EXPECT_TRUE(steering.Boost);
  Frames(40);
  Down(1, {300, 300});
  Down(2, {1000, 300});
  Up(2, {1000, 300});
  EXPECT_TRUE(steering.Boost);
  Down(2, {1000, 300});
  joystick->OnBoostUp();
  EXPECT_TRUE(steering.Boost) << "the second finger still asks for boost";
  Up(2, {1000, 300});
  EXPECT_FALSE(steering.Boost);
  joystick->OnBoostDown();
  joystick->GetGameObject().SetActive(false);
  joystick->GetGameObject().SetActive(true);
  Up(1, {300, 300});
  EXPECT_FALSE(steering.Boost) << "disabling lets go of the button too";
}

TEST_F(VirtualJoystickTest, DisablingReleasesEverything) {
  Down(1, {300, 300});
  Down(2, {1000, 300});
  joystick->GetGameObject().SetActive(false);
  EXPECT_FALSE(steering.HasHeading);
  EXPECT_FALSE(steering.Boost);
  EXPECT_EQ(joystick->steerPointerId, -1);
  EXPECT_EQ(joystick->boostPointerId, -1);
  EXPECT_FLOAT_EQ(joystick->boostTapTimeLeft, 0.0f);
  EXPECT_FALSE(base->GetGameObject().ActiveSelf());

  joystick->GetGameObject().SetActive(true);
  Up(1, {300, 300});
  Up(2, {1000, 300});
  Down(0, {500, 300});  // a fresh touch steers again, without a stale double tap
  EXPECT_TRUE(steering.HasHeading);
  EXPECT_FALSE(steering.Boost);
}

TEST_F(VirtualJoystickTest, TheBoostButtonHandlers) {
  joystick->OnBoostDown();
  EXPECT_TRUE(steering.Boost);
  joystick->OnBoostUp();
  EXPECT_FALSE(steering.Boost);
}

}  // namespace
