/*
 * Lays the game's interface out on several screen shapes and checks where things end up, not how
 * they look. Each device becomes the headless backend's options, so the scene is built at that
 * size, and the tests then read rectangles back from the live canvas. One group compares pixels
 * with the safe area; the others compare canvas boxes pair by pair. The fixtures build on one
 * another: the first sets the screen, the second adds the overlap check, the third fills the arena
 * with bots. Frames must run after each change before anything is measured.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "GameSceneFixture.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

struct Device {
  const char* name;
  int width;
  int height;
  Engine::Rect safe;  // zero size: the whole screen
  float dpi;
};

// GoogleTest finds this by argument lookup and prints the device's name in its messages instead of
// the raw bytes.
void PrintTo(const Device& device, std::ostream* out) { *out << device.name; }

// Rectangles are x, y, width, height in pixels with y upwards. The upright notch takes the top 90
// pixels (2400 - 2310); turned, it takes the left 90 (90 + 2310 = 2400).
const Device Screens[] = {{"Landscape1280x720", 1280, 720, {}, 96.0f},
                          {"Portrait720x1280", 720, 1280, {}, 160.0f},
                          {"TallPhoneWithNotch", 1080, 2400, {0, 0, 1080, 2310}, 420.0f},
                          {"TallPhoneTurnedWithNotch", 2400, 1080, {90, 0, 2310, 1080}, 420.0f}};

class GameFlowLayoutTest : public GameSceneFixture, public ::testing::WithParamInterface<Device> {
 protected:
  // GetParam and Options are static, so they can be called here although the parameter interface,
  // the second base, is not constructed yet. The scene fixture needs the options first.
  explicit GameFlowLayoutTest(int bots = 0) : GameSceneFixture(Options(GetParam()), bots) {}

  static Engine::HeadlessBackend::Options Options(const Device& device) {
    Engine::HeadlessBackend::Options options;
    options.Width = device.width;
    options.Height = device.height;
    options.SafeArea = device.safe;
    options.Dpi = device.dpi;
    return options;
  }

  // Turns the zero-size shorthand into real bounds: Landscape1280x720 gives {0, 0, 1280, 720},
  // while a device with a notch keeps its own rectangle.
  static Engine::Rect Safe(const Device& device) {
    return device.safe.width > 0 ? device.safe : Engine::Rect{0, 0, static_cast<float>(device.width), static_cast<float>(device.height)};
  }
};

TEST_P(GameFlowLayoutTest, TheMainMenuFitsTheSafeArea) {
  const Device& device = GetParam();
  Frames(3);
  const Engine::Vector2 canvasSize = game.Interface.Canvas->Size();
  // The canvas scales so that its shorter side is 600 units. At 1280x720 one unit is 1.2 pixels,
  // which makes the canvas about 1067 by 600.
  EXPECT_NEAR(std::min(canvasSize.x, canvasSize.y), 600.0f, 0.5f);
  EXPECT_EQ(canvasSize.x > canvasSize.y, device.width > device.height);

  const Engine::Rect safe = Safe(device);
  constexpr float Slack = 0.5f;  // pixels of rounding
  for (const char* name : {"TitleLogo", "PlayerNameField", "PlayOnlineButton", "PlayOfflineButton", "LastScoreLabel", "RotateButton",
                           "AchievementsButton", "HighScoresButton", "SettingsButton", "SkinsButton", "ThemesButton"}) {
    SCOPED_TRACE(name);
    const auto corners = RectOf(std::string("Canvas/MainMenu/") + name).WorldCorners();
    // Corner 0 is the lower left and corner 2 the upper right. They are in canvas units and the
    // safe area is in pixels, so they are converted before comparing.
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
  // With y upwards the stack reads offline, online, name field from the bottom, so the top of each
  // must not pass the bottom of the next.
  EXPECT_LE(offlineHigh.y, onlineLow.y);
  EXPECT_LE(onlineHigh.y, fieldLow.y);
}

TEST_P(GameFlowLayoutTest, ThePlayButtonWorksOnEveryScreen) {
  Frames(3);
  Click("Canvas/MainMenu/PlayOfflineButton");
  EXPECT_EQ(State(), Core::GameState::Playing);
}

// What a UI object covers on the canvas: its rectangle, narrowed to its text for a label.
struct Box {
  Engine::Vector2 Low;
  Engine::Vector2 High;
  // The comparisons are strict, so boxes that only touch do not overlap: for 0..10 and 10..20, 10
  // < 10 is false. Both axes must overlap for a hit.
  bool Overlaps(const Box& other) const {
    return Low.x < other.High.x && other.Low.x < High.x && Low.y < other.High.y && other.Low.y < High.y;
  }
};

class GameFlowLayoutOverlapTest : public GameFlowLayoutTest {
 protected:
  explicit GameFlowLayoutOverlapTest(int bots = 0) : GameFlowLayoutTest(bots) {}

  // Takes the object's rectangle as it is unless it has a Text, whose box is then worked out from
  // the size of its words. A wide label rectangle with a short text would otherwise report
  // overlaps nobody can see.
  Box BoxOf(const std::string& path) {
    const auto corners = RectOf(path).WorldCorners();
    Box box{corners[0], corners[2]};
    auto* text = Object(path).GetComponent<Engine::Text>();
    if (!text) return box;
    // A label covers its text, placed in its rectangle by its alignment (a rectangle of no size
    // lets the text overflow around its centre).
    const float scale = Object(path).GetTransform().LocalScale().y;
    // The preferred size is in the text's own units, and the object's scale brings it to the size
    // shown. The y scale serves both directions, so labels are taken to be scaled evenly.
    const Engine::Vector2 size{text->PreferredWidth() * scale, text->PreferredHeight() * scale};
    // The alignment counts row by row, three to a row: 5 gives column 2 and row 1, which is right
    // and middle.
    const int column = static_cast<int>(text->Alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(text->Alignment) / 3;     // upper, middle, lower
    // For a rectangle from 0 to 100 and a text 40 wide, left starts at 0, right at 60 and centre
    // at 30. A rectangle of no size at 50 also gives 30, so the text spreads evenly to 30..70.
    const float x = column == 0 ? box.Low.x : column == 2 ? box.High.x - size.x : (box.Low.x + box.High.x - size.x) * 0.5f;
    // Rows count downwards while y grows upwards, so row 2 rests on the low edge and row 0 hangs
    // from the high one.
    const float y = row == 2 ? box.Low.y : row == 0 ? box.High.y - size.y : (box.Low.y + box.High.y - size.y) * 0.5f;
    return {{x, y}, {x + size.x, y + size.y}};
  }

  // Every pair of the named objects that are shown must keep apart.
  void ExpectApart(const std::vector<std::string>& paths) {
    // Each pair is compared once, as j starts after i. Hidden objects are skipped without a
    // failure, so a test that depends on one being shown has to assert that itself first.
    for (std::size_t i = 0; i < paths.size(); ++i) {
      if (!Object(paths[i]).ActiveInHierarchy()) continue;
      for (std::size_t j = i + 1; j < paths.size(); ++j) {
        if (!Object(paths[j]).ActiveInHierarchy()) continue;
        const Box a = BoxOf(paths[i]);
        const Box b = BoxOf(paths[j]);
        EXPECT_FALSE(a.Overlaps(b)) << paths[i] << " (" << a.Low.x << ", " << a.Low.y << ")..(" << a.High.x << ", " << a.High.y
                                    << ") overlaps " << paths[j] << " (" << b.Low.x << ", " << b.Low.y << ")..(" << b.High.x << ", "
                                    << b.High.y << ")";
      }
    }
  }

  static std::vector<std::string> Menu(std::initializer_list<const char*> names) {
    std::vector<std::string> paths;
    for (const char* name : names) paths.push_back(std::string("Canvas/MainMenu/") + name);
    return paths;
  }
};

TEST_P(GameFlowLayoutOverlapTest, TheMenuScoresTitleAndLeaderboardKeepApart) {
  // Back in the menu after a match: the last and the best score both show.
  Engine::PlayerPrefs::SetInt("best_score", 84);
  Frames(3);
  Click("Canvas/MainMenu/PlayOfflineButton");
  ASSERT_NE(director->Arena.Player, nullptr);
  // A score of 60 stays under the stored best of 84, so the match leaves the best score label
  // unchanged.
  director->Arena.Player->Score = 60;
  // Setting the flag ends the match without steering the snake into anything; the wait then covers
  // the death screen.
  director->Arena.Player->IsDead = true;
  Seconds(2.5f);
  ASSERT_EQ(State(), Core::GameState::Menu);
  Frames(12);  // the menu fades back in
  ASSERT_EQ(TextOf("Canvas/MainMenu/BestScoreLabel"), "Best Score: 84");
  // ExpectApart would pass over a hidden label, so its being shown is checked here.
  ASSERT_TRUE(Object("Canvas/MainMenu/LastScoreLabel").ActiveSelf());
  std::vector<std::string> paths = Menu({"TitleLogo", "LastScoreLabel", "BestScoreLabel", "PlayerNameField", "PlayOnlineButton",
                                         "PlayOfflineButton", "RotateButton", "AchievementsButton", "HighScoresButton",
                                         "SettingsButton", "SkinsButton"});
  paths.push_back("Canvas/LeaderboardArea/Leaderboard/Background");
  ExpectApart(paths);

}

TEST_P(GameFlowLayoutOverlapTest, OnALaunchAfterAMatchTheBestScoreTitleAndLeaderboardKeepApart) {
  // The best score alone, in the last score's place, as the scene shows it at start.
  Engine::PlayerPrefs::SetInt("best_score", 84);
  // The fixture was constructed before the score was stored, so the game is launched again to
  // start with it.
  Relaunch();
  Frames(3);
  ASSERT_EQ(TextOf("Canvas/MainMenu/BestScoreLabel"), "Best Score: 84");
  std::vector<std::string> paths = Menu({"TitleLogo", "BestScoreLabel", "PlayerNameField", "PlayOnlineButton", "PlayOfflineButton",
                                         "SettingsButton", "SkinsButton"});
  paths.push_back("Canvas/LeaderboardArea/Leaderboard/Background");
  ExpectApart(paths);
}

TEST_P(GameFlowLayoutOverlapTest, TheOfflineToastKeepsClearOfThePlayButtons) {
  flow->IsInternetReachable = [] { return false; };
  Frames(3);
  Click("Canvas/MainMenu/PlayOnlineButton");
  Frames(2);
  // Without this check a toast that never appeared would be skipped and the test would pass.
  ASSERT_TRUE(Object("Canvas/ToastArea/MessageToast").ActiveInHierarchy());
  std::vector<std::string> paths = Menu({"PlayOnlineButton", "PlayOfflineButton", "SettingsButton", "SkinsButton"});
  paths.push_back("Canvas/ToastArea/MessageToast");
  ExpectApart(paths);
}

TEST_P(GameFlowLayoutOverlapTest, TheMatchLabelsKeepClearOfTheControlsButton) {
  Frames(3);
  Click("Canvas/MainMenu/PlayOfflineButton");
  Seconds(0.5f);
  ASSERT_EQ(State(), Core::GameState::Playing);
  // The score, kills and rank lines stand close by design; each keeps clear of the buttons.
  for (const char* label : {"Canvas/HUD/ScoreLabel", "Canvas/HUD/KillsLabel", "Canvas/HUD/RankLabel"}) {
    // One call for each label, so the labels are not compared with one another, only with the
    // button and the minimap.
    ExpectApart({label, "Canvas/HUD/CycleControlsButton", "Canvas/HUD/Minimap"});
  }
}

TEST_P(GameFlowLayoutOverlapTest, RotatingTwiceGivesTheMenuBackAsItWas) {
  Frames(3);
  // Measured before the first turn, as the reference for the end.
  const Engine::Vector3 titleScale = Object("Canvas/MainMenu/TitleLogo").GetTransform().LocalScale();
  const Box title = BoxOf("Canvas/MainMenu/TitleLogo");
  const Device& device = GetParam();
  for (int turn = 0; turn < 2; ++turn) {
    const bool back = turn == 1;
    // The first turn swaps the sides and the second swaps them back: 1080x2400 becomes 2400x1080,
    // then 1080x2400 again. Both pass an empty safe area.
    Engine::Screen::Set(back ? device.width : device.height, back ? device.height : device.width, device.dpi, {});
    Frames(3);
  }
  // The turns dropped the device's safe area. It has to be back before comparing, or a device with
  // a notch would be measured against a different layout.
  Engine::Screen::Set(device.width, device.height, device.dpi, device.safe);
  Frames(3);
  EXPECT_FLOAT_EQ(Object("Canvas/MainMenu/TitleLogo").GetTransform().LocalScale().x, titleScale.x);
  EXPECT_NEAR(BoxOf("Canvas/MainMenu/TitleLogo").Low.y, title.Low.y, 0.01f);
}

// With bots in the arena, so that the leaderboard has its six rows.
class MenuPagesLayoutTest : public GameFlowLayoutOverlapTest {
 protected:
  MenuPagesLayoutTest() : GameFlowLayoutOverlapTest(10) {}

  // The page's shown controls and texts, by path.
  std::vector<std::string> ControlsAndTitles(const std::string& page) const {
    // Looks at the page's direct children only, and leaves out those with neither a Button nor a
    // Text, such as plain backgrounds, which would overlap everything placed on them.
    std::vector<std::string> paths;
    for (const Engine::GameObject* child : Object(page).Children()) {
      const bool control = child->GetComponent<Engine::Button>() != nullptr;
      const bool text = child->GetComponent<Engine::Text>() != nullptr;
      if (child->ActiveInHierarchy() && (control || text)) paths.push_back(page + "/" + child->Name());
    }
    return paths;
  }
};

TEST_P(MenuPagesLayoutTest, EveryPageKeepsItsControlsAndTitlesClearOfTheLeaderboardAndOfEachOther) {
  const struct {
    const char* open;
    const char* close;
    const char* page;
  } pages[] = {{"OpenSettings", "CloseSettings", "Canvas/SettingsPage"},
               {"OpenSkins", "CloseSkins", "Canvas/SkinsPage"},
               {"OpenThemes", "CloseThemes", "Canvas/ThemesPage"}};
  const std::string board = "Canvas/LeaderboardArea/Leaderboard/Background";
  Frames(3);
  for (const auto& page : pages) {
    SCOPED_TRACE(page.open);
    flow->HandleCommand(page.open);
    Frames(15);  // the page fades in and lays itself out
    ASSERT_TRUE(Object(board).ActiveInHierarchy());
    // ExpectApart asks only whether the object is active, so a board whose image is switched off
    // would still be compared. This makes sure the board is really drawn.
    ASSERT_TRUE(Object(board).GetComponent<Engine::Image>()->Enabled());
    std::vector<std::string> paths = ControlsAndTitles(page.page);
    ASSERT_GE(paths.size(), 2u);  // at least the title and the back or OK button
    paths.push_back(board);
    ExpectApart(paths);
    // Shrunk only as far as the page needs, and never past readable.
    EXPECT_GE(Object("Canvas/LeaderboardArea").GetTransform().LocalScale().x, 0.5f);
    flow->HandleCommand(page.close);
    Frames(15);
    // Closing has to bring the leaderboard back to full size, which also lets the next page in the
    // loop start from the same state.
    EXPECT_FLOAT_EQ(Object("Canvas/LeaderboardArea").GetTransform().LocalScale().x, 1.0f);
  }
}

// A TEST_P belongs to the fixture it names and is not inherited, so each of the three fixtures
// needs its own instantiation. The device name ends up in the test's name, so it must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, MenuPagesLayoutTest,
                         ::testing::ValuesIn(Screens),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Screens, GameFlowLayoutOverlapTest,
                         ::testing::ValuesIn(Screens),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Screens, GameFlowLayoutTest,
                         ::testing::ValuesIn(Screens),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

}  // namespace
