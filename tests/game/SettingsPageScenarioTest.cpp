#include <gtest/gtest.h>

#include <memory>

#include "Ads/AdsManager.h"
#include "AdsRig.h"
#include "Art/SettingsPageArt.h"
#include "Audio/GameAudio.h"
#include "GameSceneFixture.h"
#include "UI/Controls/ControlScheme.h"
#include "UI/Controls/SwipeSteering.h"
#include "engine/core/SettingsStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/consent/SimulatedConsentSdk.h"

namespace {

using Core::GameState;
using UI::Controls::ControlScheme;

class SettingsPageScenarioTest : public GameSceneFixture {
 protected:
  SettingsPageScenarioTest() { Audio::GameAudio::ResetCaches(); }
  ~SettingsPageScenarioTest() override { Audio::GameAudio::ResetCaches(); }

  void OpenSettings() {
    Frames(2);
    Click("Canvas/MainMenu/SettingsButton");
    Seconds(0.3f);
  }

  void CloseSettings() {
    Click("Canvas/SettingsPage/OkButton");
    Seconds(0.3f);
  }

  // A finger held at `at` (screen pixels) for a few frames, then lifted.
  void Hold(Engine::Vector2 at, Engine::Vector2 movedTo) {
    Engine::Input::PointerDown(4, at);
    Frames(1);
    Engine::Input::PointerMove(4, movedTo);
    Frames(3);
    held = director->Arena.PreviewSteering;
    Engine::Input::PointerUp(4, movedTo);
    Frames(1);
  }

  bool Shown(const std::string& path) const { return Object(path).ActiveInHierarchy(); }
  float AnchoredX(const std::string& path) const { return RectOf(path).AnchoredPosition.x; }

  Gameplay::SteeringIntent held;
};

// Left of the page's panels, clear of its corner buttons, on a 1280 x 720 screen.
constexpr Engine::Vector2 FreeSpot{60, 360};
constexpr Engine::Vector2 FurtherLeft{20, 360};

TEST_F(SettingsPageScenarioTest, TheMenusSettingsButtonOpensThePageAndOkOrBackCloseIt) {
  OpenSettings();
  ASSERT_EQ(Core::GameFlowController::State(), GameState::Settings);
  EXPECT_TRUE(Object("PreviewWalls").ActiveSelf());
  EXPECT_FLOAT_EQ(Object("Canvas/SettingsPage").GetComponent<Engine::CanvasGroup>()->Alpha, 1.0f);
  Click("Canvas/SettingsPage/OkButton");
  Seconds(0.3f);
  EXPECT_EQ(Core::GameFlowController::State(), GameState::Menu);
  EXPECT_FALSE(Object("PreviewWalls").ActiveSelf());

  OpenSettings();
  PressBack();
  Frames(1);
  EXPECT_EQ(Core::GameFlowController::State(), GameState::Menu);
  EXPECT_EQ(quitRequests, 0) << "the back key closes the page, it does not quit";
}

TEST_F(SettingsPageScenarioTest, ChoicesMadeOnThePageAreStoredAndTheHudFollowsThem) {
  OpenSettings();
  Click("Canvas/SettingsPage/MusicToggle");
  Click("Canvas/SettingsPage/ClassicCard");
  Click("Canvas/SettingsPage/PortraitCard");
  Frames(1);
  EXPECT_FALSE(Audio::GameAudio::MusicOn());
  EXPECT_TRUE(Audio::GameAudio::SoundOn());
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("music_enabled", -1), 0);
  EXPECT_EQ(ControlScheme::Current(), ControlScheme::Mode::Classic);
  EXPECT_TRUE(UI::OrientationController::PortraitChosen());
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("portrait_mode", -1), 1);

  // A match steers with what the page chose: classic steering is the swipe area in classic mode.
  Click("Canvas/SettingsPage/OkButton");
  Seconds(0.3f);
  Click("Canvas/MainMenu/PlayOfflineButton");
  Frames(2);
  ASSERT_EQ(Core::GameFlowController::State(), GameState::Playing);
  EXPECT_TRUE(Object("Canvas/HUD/SwipeControls").ActiveSelf());
  EXPECT_FALSE(Object("Canvas/HUD/JoystickControls").ActiveSelf());
  // The HUD's controls button goes on from the same scheme: classic -> joystick.
  Click("Canvas/HUD/CycleControlsButton");
  EXPECT_EQ(ControlScheme::Current(), ControlScheme::Mode::Joystick);
}

// The page is a practice area: the chosen scheme's copy takes the touches the page's buttons leave
// and steers the preview snake, never the match's intent.
TEST_F(SettingsPageScenarioTest, ThePracticeCopyOfTheChosenSchemeSteersThePreviewSnake) {
  OpenSettings();
  ASSERT_EQ(ControlScheme::Current(), ControlScheme::Mode::Joystick);
  EXPECT_TRUE(Shown("Canvas/SettingsPage/PracticeJoystick"));
  EXPECT_TRUE(Shown("Canvas/SettingsPage/PracticeSideToggle"));
  EXPECT_FALSE(Shown("Canvas/SettingsPage/PracticeSwipeArea"));
  Hold(FreeSpot, FurtherLeft);
  EXPECT_TRUE(held.HasHeading);
  EXPECT_NEAR(held.TargetHeading, 180.0f, 1.0f);
  EXPECT_FALSE(director->Arena.PlayerSteering.HasHeading);
  Click("Canvas/SettingsPage/PracticeSideToggle");
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("_joystickSetting", -1), 0) << "the page's buttons still answer after steering";

  // Classic: the head (in the middle of the screen) turns towards the finger.
  Click("Canvas/SettingsPage/ClassicCard");
  EXPECT_FALSE(Shown("Canvas/SettingsPage/PracticeJoystick"));
  EXPECT_FALSE(Shown("Canvas/SettingsPage/PracticeSideToggle"));
  ASSERT_TRUE(Shown("Canvas/SettingsPage/PracticeSwipeArea"));
  EXPECT_TRUE(Object("Canvas/SettingsPage/PracticeSwipeArea").GetComponent<UI::Controls::SwipeSteering>()->classicMode);
  Hold({640, 700}, {640, 710});
  EXPECT_NEAR(held.TargetHeading, 90.0f, 2.0f);

  CloseSettings();
  EXPECT_FALSE(Shown("Canvas/SettingsPage/PracticeSwipeArea"));
  EXPECT_FALSE(Shown("Canvas/SettingsPage/PracticeJoystick"));
}

// The stick-side switch stores the side; the page and the next match put the boost button there,
// and so does the page after a restart.
TEST_F(SettingsPageScenarioTest, TheSideSwitchMovesTheBoostButtonHereAndInTheMatch) {
  OpenSettings();
  const std::string practiceBoost = "Canvas/SettingsPage/PracticeJoystick/BoostButton";
  EXPECT_GT(AnchoredX(practiceBoost), 0.0f) << "a fresh install has the stick on the left, boost on the right";
  Click("Canvas/SettingsPage/PracticeSideToggle");
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("_joystickSetting", -1), 0);
  EXPECT_LT(AnchoredX(practiceBoost), 0.0f);
  CloseSettings();

  Click("Canvas/MainMenu/PlayOfflineButton");
  Frames(2);
  ASSERT_EQ(State(), Core::GameState::Playing);
  ASSERT_TRUE(Shown("Canvas/HUD/JoystickControls/BoostButton"));
  EXPECT_LT(AnchoredX("Canvas/HUD/JoystickControls/BoostButton"), 0.0f);
  EXPECT_FALSE(Object("Canvas/HUD/SideToggle").ActiveSelf()) << "the match keeps the switch itself hidden";
  Click("Canvas/HUD/JoystickControls/BoostButton");
  EXPECT_FALSE(director->Arena.PlayerSteering.Boost) << "boost ends when the button is let go";

  Engine::PlayerPrefs::Save();
  Relaunch();
  OpenSettings();
  EXPECT_LT(AnchoredX(practiceBoost), 0.0f);
}

// Chosen cards wear the drawn "on" face and the check badge, the others the "off" face.
TEST_F(SettingsPageScenarioTest, CardsWearTheirDrawnFaces) {
  OpenSettings();
  Click("Canvas/SettingsPage/SwipeCard");
  const Art::SettingsPageArt& art = Art::SettingsPageArt::Get();
  for (const char* card : {"SwipeCard", "LandscapeCard", "JoystickCard", "ClassicCard", "PortraitCard"}) {
    SCOPED_TRACE(card);
    const bool chosen = std::string(card) == "SwipeCard" || std::string(card) == "LandscapeCard";
    const std::string path = std::string("Canvas/SettingsPage/") + card;
    EXPECT_EQ(Object(path).GetComponent<Engine::Image>()->SpriteSource, chosen ? art.CardOn : art.CardOff);
    EXPECT_EQ(Object(path + "/CheckBadge").ActiveSelf(), chosen);
  }
}

// The rotate button of the menu turns the screen and lays its icon on its side in portrait.
TEST_F(SettingsPageScenarioTest, TheMenusRotateButtonTurnsTheScreenAndItsIcon) {
  Frames(2);
  Click("Canvas/MainMenu/RotateButton");
  EXPECT_TRUE(UI::OrientationController::PortraitChosen());
  EXPECT_FLOAT_EQ(Object("Canvas/MainMenu/RotateButton/Icon").GetTransform().LocalRotation(), 90.0f);
  Click("Canvas/MainMenu/RotateButton");
  EXPECT_FALSE(UI::OrientationController::PortraitChosen());
  EXPECT_FLOAT_EQ(Object("Canvas/MainMenu/RotateButton/Icon").GetTransform().LocalRotation(), 0.0f);
}

// The privacy button shows only where the consent law applies, and opens the consent form again.
TEST_F(SettingsPageScenarioTest, ThePrivacyButtonReopensTheConsentFormWhereTheLawAsksForIt) {
  OpenSettings();
  EXPECT_FALSE(Shown("Canvas/SettingsPage/PrivacyButton")) << "no adverts, no privacy options";
  CloseSettings();

  for (const bool required : {false, true}) {
    SCOPED_TRACE(required);
    Platform::SimulatedAdNetwork network(InstantAdNetwork());
    Platform::SimulatedConsentSdk consent(std::make_shared<Engine::SettingsStore>(), InstantConsent(required));
    Engine::GameObject* ads = runtime->GetScene().CreateObject("Ads");
    ads->AddComponent<Ads::AdsManager>(network, consent);
    const auto settle = [&] {
      for (int i = 0; i < 50 && consent.GetStatus() == Platform::SimulatedConsentSdk::Status::Unknown; ++i) Seconds(0.05f);
    };
    settle();
    if (consent.FormShowing()) consent.SubmitForm({true, true, true, true});
    Frames(2);
    OpenSettings();
    ASSERT_EQ(Shown("Canvas/SettingsPage/PrivacyButton"), required);
    if (required) {
      Click("Canvas/SettingsPage/PrivacyButton");
      EXPECT_TRUE(consent.FormShowing());
      consent.SubmitForm({true, false, false, true});
      Frames(2);
    }
    CloseSettings();
    runtime->GetScene().Destroy(ads);
    Frames(1);
  }
}

}  // namespace
