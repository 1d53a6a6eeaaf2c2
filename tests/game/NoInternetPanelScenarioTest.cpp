/*
 * Plays the full game scene through a lost and regained connection and checks that the no-internet
 * panel holds back the back key and the match. A connectivity watcher asks a local server, and
 * each test breaks the connection in its own way: through the device's report or by stopping the
 * server. Frames then run until the panel has opened or closed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "GameSceneFixture.h"
#include "UI/NoInternetPanel.h"
#include "UI/PopupFit.h"
#include "platform/http/ConnectivityWatcher.h"
#include "tests/support/CheckServer.h"
#include "tests/support/FakeDevice.h"

namespace {

using namespace std::chrono_literals;

using Testing::FakeDevice;

// The whole game scene with its no-internet panel watching a local connectivity check.
class NoInternetPanelScenarioTest : public GameSceneFixture {
 protected:
  // No bots: nothing but the panel may end the player's life here.
  NoInternetPanelScenarioTest() : GameSceneFixture({}, 0) { game.NoInternet->watcher = std::make_shared<Platform::ConnectivityWatcher>(device, server.Address("/check"), 500ms); }

  // The limit is in real time because the check's answers come from outside the frame loop; the
  // short sleep gives them time to arrive. At least one frame runs before the condition is first
  // tested.
  bool FramesUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < limit) {
      Frames(1);
      if (done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return done();
  }
  static bool Open() { return UI::NoInternetPanel::AnyOpen(); }

  Testing::CheckServer server;
  std::shared_ptr<FakeDevice> device = std::make_shared<FakeDevice>();
};

TEST_F(NoInternetPanelScenarioTest, TheBackKeyWaitsWhileItIsUp) {
  Frames(2);
  device->reachable = false;
  ASSERT_TRUE(FramesUntil(Open));
  EXPECT_EQ(&Object("Canvas/NoInternetPanel"), Object("Canvas").Children().back());
  EXPECT_NE(nullptr, Object("Canvas/NoInternetPanel").GetComponent<UI::PopupFit>());
  PressBack();
  EXPECT_EQ(0, quitRequests);

  device->reachable = true;
  Click("Canvas/NoInternetPanel/Card/RetryButton");
  ASSERT_TRUE(FramesUntil([] { return !Open(); }));
  PressBack();
  // One and not two: the press made while the panel was up is not kept for later.
  EXPECT_EQ(1, quitRequests);
}

TEST_F(NoInternetPanelScenarioTest, AMatchStandsStillBehindItAndGoesOnAfterTheRetry) {
  Frames(2);
  flow->HandleCommand("StartMatch");
  Frames(30);
  ASSERT_EQ(Core::GameState::Playing, State());
  Gameplay::SnakeActor* player = director->Arena.Player;
  ASSERT_NE(nullptr, player);

  server.Stop();  // refused from now on
  ASSERT_TRUE(FramesUntil(Open));
  const Engine::Vector2 stoppedAt = player->HeadPosition;
  const int score = player->Score;
  Seconds(2.0f);
  // Compared exactly, since a standing match must not move the snake at all.
  EXPECT_EQ(stoppedAt.x, player->HeadPosition.x);
  EXPECT_EQ(stoppedAt.y, player->HeadPosition.y);

  // The server has to answer again before the retry sends its probe.
  ASSERT_TRUE(server.Start());
  Click("Canvas/NoInternetPanel/Card/RetryButton");
  ASSERT_TRUE(FramesUntil([] { return !Open(); }));
  Frames(30);
  EXPECT_FALSE(Open());
  EXPECT_EQ(Core::GameState::Playing, State());
  // The same snake goes on, not a new one. It is an ASSERT because the next lines read through the
  // old pointer.
  ASSERT_EQ(player, director->Arena.Player);
  EXPECT_NE(stoppedAt.x, player->HeadPosition.x);
  // The snake may eat on its way, so the score can grow but must not start over.
  EXPECT_GE(player->Score, score);
}

}  // namespace
