/*
 * Plays through the game scene with clicks, commands and frames, then checks which analytics
 * events reached a fake SDK and with what values. The fixture installs and starts that SDK before
 * a test body runs, and its helpers search the fake's event list. Tests act first and look events
 * up afterwards, by name and then by parameter position, so reordering an event's parameters
 * breaks them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeServiceSdk.h"
#include "GameSceneFixture.h"
#include "Gameplay/ArenaBounds.h"
#include "Services/FirebaseService.h"
#include "engine/core/MainThreadQueue.h"

namespace {

using Core::GameState;
using Services::FirebaseService;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// The flow controller's analytics events, through a ready fake service SDK.
class GameFlowEventsTest : public GameSceneFixture {
 protected:
  GameFlowEventsTest() {
    FirebaseService::InstallSdk(Sdk);
    // The queue is drained before the result is read, so that whatever start-up has posted to the
    // main thread has run by then.
    const auto started = FirebaseService::InitializeAsync();
    Engine::MainThreadQueue::Drain();
    EXPECT_TRUE(started.Result());
  }

  // Leaves out screen views and button clicks, so a test can demand an exact list without counting
  // the screens and clicks it passes through.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& event : Sdk->Events) {
      if (event.Name != "screen_view" && event.Name != "button_click") names.push_back(event.Name);
    }
    return names;
  }
  // Gives the first event of that name, or null. The pointer leads into Sdk->Events itself, so
  // look an event up after acting and read it before more gets logged.
  const FakeServiceSdk::Event* Find(const std::string& name) const {
    for (const auto& event : Sdk->Events) {
      if (event.Name == name) return &event;
    }
    return nullptr;
  }
  // Plays an offline match until the player's snake hits the east wall.
  void PlayIntoTheWall() {
    Click("Canvas/MainMenu/PlayOfflineButton");
    ASSERT_EQ(Core::GameFlowController::State(), GameState::Playing);
    Gameplay::SnakeActor* player = director->Arena.Player;
    ASSERT_NE(player, nullptr);
    const float x = Gameplay::ArenaBounds::Max - 0.5f;
    // Translate takes an offset: a head at y 20 moves by 30 to land at 50.
    player->Translate(x - player->HeadPosition.x, 50.0f - player->HeadPosition.y);
    player->HeadPosition = {x, 50.0f};
    // Both headings are set, since a different target would turn the snake away from the wall.
    player->Heading = player->TargetHeading = 0.0f;
    // The limit of 600 frames makes a snake that survives fail the check below instead of looping
    // forever.
    for (int i = 0; i < 600 && Core::GameFlowController::State() == GameState::Playing; ++i) Frames(1);
    ASSERT_EQ(Core::GameFlowController::State(), GameState::Dead);
    Frames(1);
  }

  std::shared_ptr<FakeServiceSdk> Sdk = std::make_shared<FakeServiceSdk>();
};

TEST_F(GameFlowEventsTest, AMatchLogsItsStartAndEndAndAQuickReturnLogsPlayAgain) {
  Frames(2);
  PlayIntoTheWall();
  const FakeServiceSdk::Event* start = Find("match_start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ("offline", std::get<std::string>(start->Parameters[0].Value));
  EXPECT_EQ(0, std::get<std::int64_t>(start->Parameters[1].Value));
  const FakeServiceSdk::Event* end = Find("match_end");
  ASSERT_NE(end, nullptr);
  // Checked with ASSERT, because the lines below index into the parameters.
  ASSERT_EQ(7u, end->Parameters.size());
  EXPECT_EQ("wall", std::get<std::string>(end->Parameters[5].Value));
  EXPECT_EQ(Core::GameFlowController::FinalScore(), std::get<std::int64_t>(end->Parameters[1].Value));
  EXPECT_THAT(Names(), Not(Contains("player_motion")));  // a life under 10 s
  EXPECT_THAT(Names(), Not(Contains("play_again")));

  Seconds(2.0f);  // the death screen runs out into the menu
  ASSERT_EQ(Core::GameFlowController::State(), GameState::Menu);
  Click("Canvas/MainMenu/PlayOfflineButton");
  const FakeServiceSdk::Event* again = Find("play_again");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(2, std::get<std::int64_t>(again->Parameters[0].Value));  // whole seconds since the death
}

TEST_F(GameFlowEventsTest, AnOnlineMatchRefusedOfflineLogsNoInternet) {
  // With the network reported as gone, the list must hold this one event, so a logged match_start
  // would fail the test too.
  flow->IsInternetReachable = [] { return false; };
  Frames(2);
  Click("Canvas/MainMenu/PlayOnlineButton");
  EXPECT_THAT(Names(), ElementsAre("no_internet"));
  EXPECT_EQ("start_online", std::get<std::string>(Find("no_internet")->Parameters[0].Value));
}

TEST_F(GameFlowEventsTest, TheBackKeyAndTheControlsButtonAreLogged) {
  Frames(2);
  PressBack();
  ASSERT_FALSE(Sdk->Events.empty());
  // Find returns the first match, so this must come before the test clicks any button.
  const FakeServiceSdk::Event* back = Find("button_click");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ("System/Back", std::get<std::string>(back->Parameters[0].Value));
  EXPECT_EQ("menu", std::get<std::string>(back->Parameters[1].Value));

  Click("Canvas/MainMenu/PlayOfflineButton");
  flow->HandleCommand("CycleControls");
  const FakeServiceSdk::Event* change = Find("settings_change");
  ASSERT_NE(change, nullptr);
  EXPECT_EQ("control_scheme", std::get<std::string>(change->Parameters[0].Value));
  // The scheme's logged name is left open; it must only be non-empty and equal to the user
  // property.
  EXPECT_NE("", std::get<std::string>(change->Parameters[1].Value));
  EXPECT_THAT(Sdk->UserProperties, Contains(testing::Pair("control_scheme", std::get<std::string>(change->Parameters[1].Value))));
}

}  // namespace
