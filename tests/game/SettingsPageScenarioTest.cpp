#include <gtest/gtest.h>

#include "Audio/GameAudio.h"
#include "GameSceneFixture.h"
#include "UI/Controls/ControlScheme.h"
#include "engine/ui/CanvasGroup.h"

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
};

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

}  // namespace
