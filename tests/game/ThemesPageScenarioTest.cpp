/*
 * Plays the themes page in the whole game scene, from the menu button to the arena floor, the
 * stored preference and the next start. The scenario fixture opens the page and reads back which
 * theme the floor wears and how visible the page is. The layout fixture builds on it and repeats
 * its own tests on several screens, turning UI objects into pixel boxes that can be compared.
 * Theme indices count from 0 in the store and in the code, but from 1 in the button names and in
 * the logged setting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Art/Library.h"
#include "Art/SoundLibrary.h"
#include "GameSceneFixture.h"
#include "UI/LeaderboardPanel.h"
#include "UI/ThemeSelectionScreen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureSampling.h"
#include "engine/ui/Image.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/AllocationCounter.h"

namespace {

using Core::GameState;
using UI::ThemeSelectionScreen;

constexpr const char* Page = "Canvas/ThemesPage";
constexpr const char* Grid = "Canvas/ThemesPage/ThemeGrid";

class ThemesPageScenarioTest : public GameSceneFixture {
 protected:
  // The screen can be chosen here because it must be known before the base fixture launches the
  // game; the layout tests pass their device this way.
  explicit ThemesPageScenarioTest(Engine::HeadlessBackend::Options screen = {}) : GameSceneFixture(screen, 0) {}

  // Two frames bring the menu up before the click, and 0.3 seconds let the page fade in fully.
  void OpenThemes() {
    Frames(2);
    Click("Canvas/MainMenu/ThemesButton");
    Seconds(0.3f);
  }

  // The theme whose texture the arena floor shows, or -1.
  int FloorTheme() const {
    // Compares textures and not sprites, since the floor's sprite has a tile size of its own and
    // need not be the library's sprite.
    const auto& themes = Art::Library::Get().ThemeSprites;
    for (std::size_t i = 0; i < themes.size(); ++i) {
      if (&game.Arena.Floor->SpriteSource->GetTexture() == &themes[i]->GetTexture()) return static_cast<int>(i);
    }
    return -1;
  }

  float PanelAlpha() const { return Object(Page).GetComponent<Engine::CanvasGroup>()->Alpha; }
  Engine::GameObject& StageFloor() const { return Object("PreviewStageFloor"); }
};

TEST_F(ThemesPageScenarioTest, TheMenusThemesButtonOpensThePageAndTheCloseButtonOrBackKeyCloseIt) {
  Frames(2);
  // Kept from before the page opens, to see that the camera comes back after the preview.
  const Engine::Vector3 menuCamera = game.Arena.Camera->GetTransform().Position();
  EXPECT_FLOAT_EQ(PanelAlpha(), 0.0f);
  EXPECT_FALSE(StageFloor().ActiveSelf());

  OpenThemes();
  ASSERT_EQ(State(), GameState::Themes);
  EXPECT_FLOAT_EQ(PanelAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(Object("Canvas/MainMenu").GetComponent<Engine::CanvasGroup>()->Alpha, 0.0f);
  ASSERT_NE(director->Arena.PreviewSnake, nullptr);
  EXPECT_TRUE(StageFloor().ActiveSelf()) << "the window looks at the preview stage, which wears the theme too";
  EXPECT_EQ(StageFloor().GetComponent<Engine::SpriteRenderer>()->SpriteSource, game.Arena.Floor->SpriteSource);
  // The camera follows the preview snake's head, which shows at the chosen point of the window.
  const Engine::Vector2 head = director->Arena.PreviewSnake->HeadPosition;
  const Engine::Vector3 camera = game.Arena.Camera->GetTransform().Position();
  // The camera stands at the head minus the offset, so the head appears at the offset from the
  // middle of the screen. Half a unit leaves room for the snake's movement.
  EXPECT_NEAR(camera.x, head.x - ThemeSelectionScreen::PreviewHeadOffset.x, 0.5f);
  EXPECT_NEAR(camera.y, head.y - ThemeSelectionScreen::PreviewHeadOffset.y, 0.5f);

  Click("Canvas/ThemesPage/CloseButton");
  Seconds(0.3f);
  EXPECT_EQ(State(), GameState::Menu);
  EXPECT_FLOAT_EQ(PanelAlpha(), 0.0f);
  // A page that is merely transparent could still catch clicks meant for the menu beneath it.
  EXPECT_FALSE(Object(Page).GetComponent<Engine::CanvasGroup>()->BlocksRaycasts);
  EXPECT_FALSE(StageFloor().ActiveSelf());
  EXPECT_FLOAT_EQ(game.Arena.Camera->GetTransform().Position().x, menuCamera.x);

  OpenThemes();
  ASSERT_EQ(State(), GameState::Themes);
  PressBack();
  Frames(1);
  EXPECT_EQ(State(), GameState::Menu);
  EXPECT_EQ(quitRequests, 0) << "the back key closes the page, it does not quit";
}

TEST_F(ThemesPageScenarioTest, AnOpenPageAllocatesNothingPerFrame) {
  // The music is generated on worker threads at start-up, and the leaderboard lays out the bots'
  // changing scores; neither is part of the page.
  Art::SoundLibrary::Get();
  director->leaderboard->GetGameObject().SetActive(false);
  // Clearing the pointer as well keeps the director from working with the panel that was just
  // switched off.
  director->leaderboard = nullptr;
  OpenThemes();
  // The first second after opening may still allocate; counting starts when the page has settled.
  Seconds(1.0f);
  const Testing::AllocationCounter counter;
  Frames(30);
  EXPECT_EQ(0, counter.Count()) << "the preview snake swimming in the window, the picture and the grid still";
}

TEST_F(ThemesPageScenarioTest, CommandsOpenAndCloseThePageOnlyFromTheirStates) {
  Frames(2);
  // Closing from the menu must do nothing, and opening twice must not act as a toggle. During a
  // match the page does not open at all.
  flow->HandleCommand("CloseThemes");
  EXPECT_EQ(State(), GameState::Menu);
  flow->HandleCommand("OpenThemes");
  EXPECT_EQ(State(), GameState::Themes);
  flow->HandleCommand("OpenThemes");
  EXPECT_EQ(State(), GameState::Themes);
  flow->HandleCommand("CloseThemes");
  EXPECT_EQ(State(), GameState::Menu);

  flow->HandleCommand("StartMatch");
  Frames(1);
  ASSERT_EQ(State(), GameState::Playing);
  flow->HandleCommand("OpenThemes");
  EXPECT_EQ(State(), GameState::Playing);
}

TEST_F(ThemesPageScenarioTest, ChoosingAThemeStoresItPutsItOnTheFloorAndMarksItAndItSurvivesARestart) {
  OpenThemes();
  const auto& themes = Art::Library::Get().ThemeSprites;
  // One button for each theme, so the names run from Theme1 up to the number of themes.
  ASSERT_EQ(Object(Grid).Children().size(), themes.size());
  EXPECT_EQ(FloorTheme(), 0);
  EXPECT_TRUE(Object(std::string(Grid) + "/Theme1/Frame").ActiveSelf());

  std::vector<std::pair<std::string, std::string>> logged;
  // The hook is shared by the whole program and holds a reference to a local list, so it is
  // cleared before the test ends.
  UI::OrientationController::LogSettingChange = [&logged](std::string_view setting, std::string_view value) {
    logged.emplace_back(setting, value);
  };
  Click(std::string(Grid) + "/Theme3");
  // The third button stores 2, while the log shows the player's number, 3.
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("arena_theme", -1), 2);
  EXPECT_EQ(FloorTheme(), 2);
  // The wall and the ground outside the arena take the theme's colours.
  const Art::ThemeArt::Theme& chosen = Art::Library::Get().Themes[2];
  for (const Engine::SpriteRenderer* wall : game.Arena.Walls) EXPECT_EQ(wall->Tint, chosen.BorderColor);
  EXPECT_EQ(game.Arena.Camera->Background, chosen.OutsideColor);
  // One click makes one entry; starting the page with a stored theme must not log a change.
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0], (std::pair<std::string, std::string>{"arena_theme", "3"}));
  // Going through all buttons also shows that the first theme, marked until now, has lost its
  // frame.
  for (std::size_t i = 0; i < themes.size(); ++i) {
    const std::string button = std::string(Grid) + "/Theme" + std::to_string(i + 1);
    SCOPED_TRACE(button);
    EXPECT_EQ(Object(button + "/Frame").ActiveSelf(), i == 2);
    EXPECT_EQ(Object(button + "/Tick").ActiveSelf(), i == 2);
  }

  // The chosen theme stays for matches and for the next start of the game.
  Click("Canvas/ThemesPage/CloseButton");
  Seconds(0.3f);
  flow->HandleCommand("StartMatch");
  Frames(2);
  EXPECT_EQ(FloorTheme(), 2);
  UI::OrientationController::LogSettingChange = nullptr;
  // The new start has nothing but the stored preference to tell it which theme to wear.
  Relaunch();
  Frames(1);
  EXPECT_EQ(FloorTheme(), 2);
}

TEST_F(ThemesPageScenarioTest, TheFirstThemeTilesLargerAndTexturesTileByTheirProportions) {
  ThemeSelectionScreen& screen = *Object(Page).GetComponent<ThemeSelectionScreen>();
  // Reads the floor's sprite anew on each call, because applying a theme can replace it.
  const auto tileSize = [this] { return game.Arena.Floor->SpriteSource->Size(); };
  screen.ApplyTheme(1, 4.0f);
  EXPECT_NEAR(tileSize().y, 4.0f, 1e-4f);
  screen.ApplyTheme(0, 4.0f);
  // The size passed in is the height of a tile, and the first theme stretches it by a tenth: 4 *
  // 1.1 = 4.4.
  EXPECT_NEAR(tileSize().y, 4.4f, 1e-4f);
  screen.ApplyTheme(99, 4.0f);
  EXPECT_EQ(FloorTheme(), 0) << "an index out of range puts the first theme on";

  // 512 x 256 at four units a tile: 12.5 tiles across and 25 up a floor of 100 x 100.
  auto texture = std::make_shared<Engine::Texture>("Wide", 512, 256);
  // The height of a tile is 4 and the width follows the picture: 4 * 512 / 256 = 8. That gives 100
  // / 8 = 12.5 tiles across and 100 / 4 = 25 up.
  screen.ApplyTexture(texture, 4.0f);
  EXPECT_NEAR(100.0f / tileSize().x, 12.5f, 1e-3f);
  EXPECT_NEAR(100.0f / tileSize().y, 25.0f, 1e-3f);
  screen.ApplyTexture(nullptr, 4.0f);
  EXPECT_EQ(&game.Arena.Floor->SpriteSource->GetTexture(), texture.get()) << "no texture leaves the floor as it is";
}

// What a stored "arena_theme" starts the game with. Values out of range or of another type read
// as the first theme and stay in the store untouched.
TEST_F(ThemesPageScenarioTest, TheStoredThemeIsWornFromTheStartAndBadValuesFallBackToTheFirst) {
  struct Case {
    const char* name;
    // A function and not a value, since the cases store different types or nothing.
    std::function<void()> store;
    int floor;
  };
  const Case cases[] = {
      {"never stored", [] {}, 0},
      {"a middle theme", [] { Engine::PlayerPrefs::SetInt("arena_theme", 4); }, 4},
      {"the last theme", [] { Engine::PlayerPrefs::SetInt("arena_theme", 7); }, 7},
      {"one past the last", [] { Engine::PlayerPrefs::SetInt("arena_theme", 8); }, 0},
      {"far out of range", [] { Engine::PlayerPrefs::SetInt("arena_theme", 9); }, 0},
      {"negative", [] { Engine::PlayerPrefs::SetInt("arena_theme", -3); }, 0},
      {"a text", [] { Engine::PlayerPrefs::SetString("arena_theme", "forest"); }, 0},
      {"a float", [] { Engine::PlayerPrefs::SetFloat("arena_theme", 2.0f); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The preferences outlive a case, so each one starts without the key.
    Engine::PlayerPrefs::DeleteKey("arena_theme");
    c.store();
    // Noted before the start, to show that reading a bad value neither writes nor removes the key.
    const bool stored = Engine::PlayerPrefs::HasKey("arena_theme");
    Relaunch();
    Frames(2);
    EXPECT_EQ(FloorTheme(), c.floor);
    EXPECT_EQ(ThemeSelectionScreen::SavedIndex(), c.floor);
    EXPECT_EQ(Engine::PlayerPrefs::HasKey("arena_theme"), stored);

    flow->HandleCommand("OpenThemes");
    Frames(1);
    // Index 4 belongs to the button Theme5. For a bad value the mark is on Theme1, in step with
    // the floor.
    const std::string marked = std::string(Grid) + "/Theme" + std::to_string(c.floor + 1) + "/Frame";
    EXPECT_TRUE(Object(marked).ActiveSelf());
  }
}

// A screen to lay the page out on. An empty safe area stands for the whole screen.
struct Device {
  const char* name;
  int width;
  int height;
  Engine::Rect safe;
};

// GoogleTest finds this by the argument's type and prints the name in failure messages; without it
// the parameter would appear as raw bytes.
void PrintTo(const Device& device, std::ostream* out) { *out << device.name; }

// On the last device the safe area ends at 2310 of 2400, so the top 90 pixels belong to the notch.
const Device Screens[] = {{"Landscape1280x720", 1280, 720, {}},
                          {"Portrait1080x1920", 1080, 1920, {}},
                          {"TallPhoneWithNotch", 1080, 2400, {0, 0, 1080, 2310}}};

class ThemesPageLayoutTest : public ThemesPageScenarioTest, public ::testing::WithParamInterface<Device> {
 protected:
  // GetParam already works here, because GoogleTest sets the parameter before it builds the
  // fixture. Options must be static, as it runs before the base class exists.
  ThemesPageLayoutTest() : ThemesPageScenarioTest(Options(GetParam())) {}

  static Engine::HeadlessBackend::Options Options(const Device& device) {
    Engine::HeadlessBackend::Options options;
    options.Width = device.width;
    options.Height = device.height;
    options.SafeArea = device.safe;
    return options;
  }

  // A UI object's box in screen pixels.
  struct Box {
    Engine::Vector2 Low, High;
  };
  // Corners 0 and 2 lie opposite each other, which is enough for an upright box. Sorting the
  // coordinates keeps Low below High whichever way the corners run.
  Box BoxOf(const std::string& path) const {
    const auto corners = RectOf(path).WorldCorners();
    const Engine::Vector2 a = game.Interface.Canvas->CanvasToScreen(corners[0]);
    const Engine::Vector2 b = game.Interface.Canvas->CanvasToScreen(corners[2]);
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  }
  // Half a pixel of slack absorbs rounding between canvas units and pixels.
  static bool Inside(const Box& inner, const Box& outer) {
    constexpr float Slack = 0.5f;
    return inner.Low.x >= outer.Low.x - Slack && inner.Low.y >= outer.Low.y - Slack && inner.High.x <= outer.High.x + Slack &&
           inner.High.y <= outer.High.y + Slack;
  }
  // Boxes that merely touch do not overlap: if one ends at 100 and the next begins at 99.7, the
  // test is 99.7 < 99.5 and fails. Both axes must overlap for a true result.
  static bool Overlap(const Box& a, const Box& b) {
    return a.Low.x < b.High.x - 0.5f && b.Low.x < a.High.x - 0.5f && a.Low.y < b.High.y - 0.5f && b.Low.y < a.High.y - 0.5f;
  }
  // The part of the screen that content must stay within: the safe area if the device has one,
  // otherwise the full size.
  Box ScreenBox() const {
    const Device& d = GetParam();
    const Engine::Rect s = d.safe.width > 0 ? d.safe : Engine::Rect{0, 0, static_cast<float>(d.width), static_cast<float>(d.height)};
    return {{s.x, s.y}, {s.x + s.width, s.y + s.height}};
  }
};

TEST_P(ThemesPageLayoutTest, TheWindowGridTitleAndCloseButtonFitTheScreenWithoutOverlapping) {
  OpenThemes();
  const bool portrait = GetParam().height > GetParam().width;
  const Box screen = ScreenBox();
  const Box window = BoxOf(std::string(Page) + "/PreviewWindow");
  const Box grid = BoxOf(Grid);
  for (const char* part : {"PreviewWindow", "ThemeGrid", "PageTitle", "CloseButton"}) {
    SCOPED_TRACE(part);
    EXPECT_TRUE(Inside(BoxOf(std::string(Page) + "/" + part), screen));
  }
  EXPECT_FALSE(Overlap(window, grid));
  EXPECT_FALSE(Overlap(BoxOf(std::string(Page) + "/CloseButton"), grid));
  EXPECT_FALSE(Overlap(BoxOf(std::string(Page) + "/PageTitle"), window));
  // In portrait the window sits over the grid, in landscape to its left.
  if (portrait) {
    // Screen y grows upwards, so the window's lower edge has to lie at or above the grid's upper
    // edge.
    EXPECT_GE(window.Low.y, grid.High.y - 0.5f);
  } else {
    EXPECT_LE(window.High.x, grid.Low.x + 0.5f);
  }
  // Every button is square and inside the grid; the frame sits over the window.
  const Box first = BoxOf(std::string(Grid) + "/Theme1");
  EXPECT_NEAR(first.High.x - first.Low.x, first.High.y - first.Low.y, 0.5f);
  // Theme8 is the last button, so it would be the first to stick out if the rows or columns did
  // not fit.
  EXPECT_TRUE(Inside(BoxOf(std::string(Grid) + "/Theme8"), grid));
  const Box frame = BoxOf(std::string(Page) + "/WindowFrame");
  EXPECT_NEAR(frame.Low.x, window.Low.x, 0.5f);
  EXPECT_NEAR(frame.High.y, window.High.y, 0.5f);
  // The masks meet the window's edges, so only the window shows the arena.
  EXPECT_NEAR(BoxOf(std::string(Page) + "/MaskLeft").High.x, window.Low.x, 0.5f);
  EXPECT_NEAR(BoxOf(std::string(Page) + "/MaskRight").Low.x, window.High.x, 0.5f);
}

TEST_P(ThemesPageLayoutTest, ThePreviewSnakesHeadShowsInTheWindowAtTheChosenPoint) {
  OpenThemes();
  const Box window = BoxOf(std::string(Page) + "/PreviewWindow");
  const Engine::Vector2 head = director->Arena.PreviewSnake->HeadPosition;
  const Engine::Vector3 shown = game.Arena.Camera->WorldToScreenPoint({head.x, head.y, 0.0f});
  // A fraction of the window's width, measured from its left edge. Vertically the head sits in the
  // middle.
  const float across = Object(Page).GetComponent<ThemeSelectionScreen>()->headAcross;
  EXPECT_NEAR(shown.x, window.Low.x + across * (window.High.x - window.Low.x), 2.0f);
  EXPECT_NEAR(shown.y, (window.Low.y + window.High.y) / 2.0f, 2.0f);
}

TEST_P(ThemesPageLayoutTest, TurningTheScreenLaysThePageOutAgain) {
  OpenThemes();
  const Device& device = GetParam();
  // Swaps width and height and drops the safe area, so the 1280 x 720 device becomes 720 x 1280
  // with the whole screen usable.
  Engine::Screen::Set(device.height, device.width, 96.0f, {});
  // The page needs a few frames to notice the new size and lay itself out again.
  Frames(3);
  const Box window = BoxOf(std::string(Page) + "/PreviewWindow");
  const Box grid = BoxOf(Grid);
  // Taken from the device's original sizes: one that was wider than high is now upright.
  const bool portraitNow = device.width > device.height;
  if (portraitNow) {
    EXPECT_GE(window.Low.y, grid.High.y - 0.5f);
  } else {
    EXPECT_LE(window.High.x, grid.Low.x + 0.5f);
  }
  EXPECT_TRUE(Inside(grid, {{0, 0}, {static_cast<float>(device.height), static_cast<float>(device.width)}}));
}

TEST_P(ThemesPageLayoutTest, ThePictureShowsAroundTheWindowAndTheRoundedCornersTakeItsColours) {
  OpenThemes();
  const auto& screen = *Object(Page).GetComponent<ThemeSelectionScreen>();
  ASSERT_NE(screen.pageBackground, nullptr);
  const Engine::Texture& picture = *screen.pageBackground;
  // The full screen size and not the safe area, since the picture also runs behind the notch.
  const float width = static_cast<float>(GetParam().width);
  const float height = static_cast<float>(GetParam().height);
  // Each piece shows the part of the picture stretched over the screen that lies under it.
  float covered = 0.0f;
  for (const char* mask : {"MaskTop", "MaskBottom", "MaskLeft", "MaskRight"}) {
    SCOPED_TRACE(mask);
    const std::string path = std::string(Page) + "/" + mask;
    EXPECT_FLOAT_EQ(Object(path).GetComponent<Engine::Image>()->Tint.a, 0.0f) << "the piece's own colour is cleared";
    // A mask piece without any area to show has its picture switched off and adds nothing to the
    // sum.
    if (!Object(path + "/Background").ActiveSelf()) continue;
    const Box shown = BoxOf(path + "/Background");
    covered += (shown.High.x - shown.Low.x) * (shown.High.y - shown.Low.y);
    const Engine::Rect texels = Object(path + "/Background").GetComponent<Engine::Image>()->SpriteSource->TextureRect();
    // The share of the screen to the left of the piece equals the share of the picture to the left
    // of its texels. A piece that starts halfway across a screen shows the picture from its middle
    // column on.
    EXPECT_NEAR(texels.x, shown.Low.x / width * static_cast<float>(picture.Width()), 0.5f);
    // Texture rows count from the top and screen pixels from the bottom, so the distance is taken
    // from the upper edge. A piece that touches the top of the screen starts at row 0.
    EXPECT_NEAR(texels.y, (height - shown.High.y) / height * static_cast<float>(picture.Height()), 0.5f);
    EXPECT_NEAR(texels.width, (shown.High.x - shown.Low.x) / width * static_cast<float>(picture.Width()), 0.5f);
  }
  const Box window = BoxOf(std::string(Page) + "/PreviewWindow");
  covered += (window.High.x - window.Low.x) * (window.High.y - window.Low.y);
  // A gap would make the sum too small and an overlap too large. The tolerance is about one row
  // and one column of pixels: 2000 of 921600 on the 1280 x 720 screen.
  EXPECT_NEAR(covered, width * height, width + height) << "the pictures and the window fill the screen";

  // The window's frame and the buttons' corners take the picture's colour behind their centres.
  const auto colourBehind = [&](const std::string& path) {
    const Box box = BoxOf(path);
    return Engine::SampleBilinear(picture, {(box.Low.x + box.High.x) / 2.0f / width, 1.0f - (box.Low.y + box.High.y) / 2.0f / height});
  };
  // The first and last buttons lie far apart on the picture, so one colour shared by all corners
  // would not pass unless the picture were even.
  for (const std::string& path : {std::string(Page) + "/WindowFrame", std::string(Grid) + "/Theme1/Corners", std::string(Grid) + "/Theme8/Corners"}) {
    SCOPED_TRACE(path);
    const Engine::Color tint = Object(path).GetComponent<Engine::Image>()->Tint;
    const Engine::Color expected = colourBehind(path);
    EXPECT_NEAR(tint.r, expected.r, 0.01f);
    EXPECT_NEAR(tint.g, expected.g, 0.01f);
    EXPECT_NEAR(tint.b, expected.b, 0.01f);
    // The corners must be opaque, or the square edges they cover would show through.
    EXPECT_FLOAT_EQ(tint.a, 1.0f);
  }
}

// Runs the four layout tests on each of the three screens, twelve in all; the scenario tests are
// not repeated. The device name becomes part of the test name, so it must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Screens, ThemesPageLayoutTest, ::testing::ValuesIn(Screens),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

}  // namespace
