#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>

#include "GameSceneFixture.h"

namespace {

struct Device {
  const char* name;
  int width;
  int height;
  Engine::Rect safe;  // zero size: the whole screen
  float dpi;
};

void PrintTo(const Device& device, std::ostream* out) { *out << device.name; }

class GameFlowLayoutTest : public GameSceneFixture, public ::testing::WithParamInterface<Device> {
 protected:
  GameFlowLayoutTest() : GameSceneFixture(Options(GetParam()), 0) {}

  static Engine::HeadlessBackend::Options Options(const Device& device) {
    Engine::HeadlessBackend::Options options;
    options.Width = device.width;
    options.Height = device.height;
    options.SafeArea = device.safe;
    options.Dpi = device.dpi;
    return options;
  }

  static Engine::Rect Safe(const Device& device) {
    return device.safe.width > 0 ? device.safe : Engine::Rect{0, 0, static_cast<float>(device.width), static_cast<float>(device.height)};
  }
};

TEST_P(GameFlowLayoutTest, TheMainMenuFitsTheSafeArea) {
  const Device& device = GetParam();
  Frames(3);
  const Engine::Vector2 canvasSize = game.Interface.Canvas->Size();
  EXPECT_NEAR(std::min(canvasSize.x, canvasSize.y), 600.0f, 0.5f);
  EXPECT_EQ(canvasSize.x > canvasSize.y, device.width > device.height);

  const Engine::Rect safe = Safe(device);
  constexpr float Slack = 0.5f;  // pixels of rounding
  for (const char* name : {"TitleLogo", "PlayerNameField", "PlayOnlineButton", "PlayOfflineButton", "LastScoreLabel", "RotateButton",
                           "AchievementsButton", "HighScoresButton", "SettingsButton", "SkinsButton"}) {
    SCOPED_TRACE(name);
    const auto corners = RectOf(std::string("Canvas/MainMenu/") + name).WorldCorners();
    const Engine::Vector2 lowerLeft = game.Interface.Canvas->CanvasToScreen(corners[0]);
    const Engine::Vector2 upperRight = game.Interface.Canvas->CanvasToScreen(corners[2]);
    EXPECT_GE(lowerLeft.x, safe.x - Slack);
    EXPECT_GE(lowerLeft.y, safe.y - Slack);
    EXPECT_LE(upperRight.x, safe.x + safe.width + Slack);
    EXPECT_LE(upperRight.y, safe.y + safe.height + Slack);
  }

  // The menu's buttons do not overlap one another.
  const auto box = [&](const char* name) {
    const auto corners = RectOf(std::string("Canvas/MainMenu/") + name).WorldCorners();
    return std::pair{corners[0], corners[2]};
  };
  const auto [onlineLow, onlineHigh] = box("PlayOnlineButton");
  const auto [offlineLow, offlineHigh] = box("PlayOfflineButton");
  const auto [fieldLow, fieldHigh] = box("PlayerNameField");
  EXPECT_LE(offlineHigh.y, onlineLow.y);
  EXPECT_LE(onlineHigh.y, fieldLow.y);
}

TEST_P(GameFlowLayoutTest, ThePlayButtonWorksOnEveryScreen) {
  Frames(3);
  Click("Canvas/MainMenu/PlayOfflineButton");
  EXPECT_EQ(State(), Core::GameState::Playing);
}

INSTANTIATE_TEST_SUITE_P(Screens, GameFlowLayoutTest,
                         ::testing::Values(Device{"Landscape1280x720", 1280, 720, {}, 96.0f},
                                           Device{"Portrait720x1280", 720, 1280, {}, 160.0f},
                                           Device{"TallPhoneWithNotch", 1080, 2400, {0, 0, 1080, 2310}, 420.0f},
                                           Device{"TallPhoneTurnedWithNotch", 2400, 1080, {90, 0, 2310, 1080}, 420.0f}),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

}  // namespace
