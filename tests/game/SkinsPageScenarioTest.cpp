/*
 * Plays the skins page through the running game: clicks, taps and swipes go in, frames are
 * stepped, and labels, stage floor, saved settings and the player's snake are checked afterwards.
 * OpenSkins goes through the menu, while TapCell and Swipe turn the page's own layout into screen
 * pixels, so they need the page open. A test that wants a certain skin or theme saves it before
 * opening, because the page takes saved values up when it opens.
 */
#include <gtest/gtest.h>

#include <string>

#include "Art/Library.h"
#include "Art/SoundLibrary.h"
#include "GameSceneFixture.h"
#include "ReadyServiceSdk.h"
#include "Settings/StoredSettings.h"
#include "UI/LeaderboardPanel.h"
#include "UI/SkinSelectionScreen.h"
#include "UI/ThemeSelectionScreen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/AllocationCounter.h"

namespace {

using Core::GameState;
using Engine::Input;
using Engine::Vector2;
using Settings::PlayerPrefsKeys;
using UI::SkinSelectionScreen;

// The page on the fixture's 1280 x 720 landscape screen: 6 columns, 2 rows, 12 skins a page.
class SkinsPageScenarioTest : public GameSceneFixture {
 protected:
  SkinSelectionScreen& Page() const { return *flow->skinSelection; }

  // The version goes with the id so that the id is taken as it stands; without it a saved 5 would
  // be worn as 202.
  void SaveSkin(int skin) {
    Settings::Write(PlayerPrefsKeys::SkinCatalogVersion, 2);
    Settings::Write(PlayerPrefsKeys::SkinId, skin);
  }

  void OpenSkins() {
    Frames(2);
    Click("Canvas/MainMenu/SkinsButton");
    Seconds(0.3f);
  }

  // Screen pixels of a canvas point (canvas origin at the screen centre).
  static Vector2 Pixels(Vector2 canvas) {
    // Canvas units per screen pixel. With a canvas half height of 540 it is 1080 / 720 = 1.5, and
    // canvas (150, 75) lands on pixel (740, 410). The fixed 720, 640 and 360 tie this to the
    // landscape screen.
    const float perPixel = 2.0f * UI::OrientationController::CanvasHalfSize().y / 720.0f;
    return canvas / perPixel + Vector2{640.0f, 360.0f};
  }

  // A finger taps the card of list position `i` of the current tab.
  void TapCell(int i) {
    // `i` counts within the tab, not by skin id, and the current scroll is taken into account, so
    // the card must be on the page in view.
    const Vector2 at = Pixels(Page().Layout().CellCenter(i, Page().Pager().scroll));
    Input::PointerDown(0, at);
    Frames(1);
    Input::PointerUp(0, at);
    Frames(1);
  }

  // A finger drags across the grid by `dx` pixels in `steps` frames and lifts.
  void Swipe(float dx, int steps) {
    const Engine::Rect& grid = Page().Layout().gridRect;
    Vector2 at = Pixels({grid.x + grid.width / 2.0f, grid.y + grid.height / 2.0f});
    Input::PointerDown(0, at);
    Frames(1);
    for (int i = 0; i < steps; ++i) {
      // Distance per frame is the finger's speed: -400 in 4 steps is 100 pixels a frame, 500 in 40
      // steps is 12.5.
      at.x += dx / static_cast<float>(steps);
      Input::PointerMove(0, at);
      Frames(1);
    }
    Input::PointerUp(0, at);
    Frames(1);
  }

  void Settle() { Seconds(1.5f); }

  const Engine::Sprite& StageTile() const { return *Object("PreviewStageFloor").GetComponent<Engine::SpriteRenderer>()->SpriteSource; }
};

TEST_F(SkinsPageScenarioTest, TheMenusSkinsButtonOpensThePageAndBackClosesIt) {
  OpenSkins();
  ASSERT_EQ(GameState::Skins, State());
  EXPECT_TRUE(Page().Showing());
  EXPECT_FLOAT_EQ(1.0f, Object("Canvas/SkinsPage").GetComponent<Engine::CanvasGroup>()->Alpha);
  // The first skin is a flag: the page opens on the "Flags" tab, a full page of snakes swimming.
  EXPECT_EQ(1, Page().CurrentTab());
  EXPECT_EQ("1 - 12  of  70", TextOf("Canvas/SkinsPage/PagerLabel"));
  EXPECT_EQ(13u, director->ShowcaseSnakes.size()) << "twelve cards and the preview";
  EXPECT_TRUE(director->ShowcaseTick);

  PressBack();
  Frames(1);
  EXPECT_EQ(GameState::Menu, State());
  EXPECT_FALSE(Page().Showing());
  EXPECT_TRUE(director->ShowcaseSnakes.empty());
  EXPECT_FALSE(director->ShowcaseTick);
  // Back on the page leads to the menu and is not passed on as a request to quit.
  EXPECT_EQ(0, quitRequests);

  OpenSkins();
  Click("Canvas/SkinsPage/BackButton");
  EXPECT_EQ(GameState::Menu, State());
}

TEST_F(SkinsPageScenarioTest, ThePageOpensOnTheTabAndPageOfTheSavedSkin) {
  // Skin 150 is at position 150 - 82 = 68 among the patterns. 68 / 12 gives page 5 counted from 0,
  // which shows positions 60 to 71, and the name counts from 1, hence 69. The 10 passed below
  // matches the tab's page count, 115 / 12 rounded up.
  SaveSkin(150);
  OpenSkins();
  EXPECT_EQ(3, Page().CurrentTab());
  EXPECT_EQ(5, Page().Pager().CurrentPage(10));
  EXPECT_EQ("61 - 72  of  115", TextOf("Canvas/SkinsPage/PagerLabel"));
  EXPECT_EQ("PATTERN 69", TextOf("Canvas/SkinsPage/SkinName"));
  EXPECT_EQ("Patterns", TextOf("Canvas/SkinsPage/SkinCategory"));
  EXPECT_TRUE(Object("Canvas/SkinsPage/SelectedFrame").ActiveSelf());
}

TEST_F(SkinsPageScenarioTest, TabsShowTheirOwnSkins) {
  OpenSkins();
  const struct {
    const char* tab;
    const char* label;
  } cases[] = {{"TabAll", "1 - 12  of  215"}, {"TabStripes", "1 - 12  of  12"}, {"TabPatterns", "1 - 12  of  115"}, {"TabAntenna", "1 - 12  of  18"}};
  // The antenna tab must stay last, as the check after the loop looks at the tab left open.
  for (const auto& c : cases) {
    Click(std::string("Canvas/SkinsPage/") + c.tab);
    EXPECT_EQ(c.label, TextOf("Canvas/SkinsPage/PagerLabel")) << c.tab;
  }
  // Skin 0 is not on the antenna tab, so no card carries the frame.
  EXPECT_FALSE(Object("Canvas/SkinsPage/SelectedFrame").ActiveSelf());
}

TEST_F(SkinsPageScenarioTest, ArrowsStepPagesAndWrapAroundAtTheEnds) {
  OpenSkins();
  Click("Canvas/SkinsPage/TabAll");
  Click("Canvas/SkinsPage/NextButton");
  Settle();
  EXPECT_EQ("13 - 24  of  215", TextOf("Canvas/SkinsPage/PagerLabel"));
  Click("Canvas/SkinsPage/PreviousButton");
  // Without settling here the second click could come while the page is still easing back to 0.
  Settle();
  Click("Canvas/SkinsPage/PreviousButton");
  // Scroll is measured in pages: 215 skins make 18, the last is 17, and it starts at skin 17 * 12
  // + 1 = 205.
  EXPECT_FLOAT_EQ(17.0f, Page().Pager().scroll) << "straight to the last page, without easing";
  Frames(1);
  EXPECT_EQ("205 - 215  of  215", TextOf("Canvas/SkinsPage/PagerLabel"));
  Click("Canvas/SkinsPage/NextButton");
  EXPECT_FLOAT_EQ(0.0f, Page().Pager().scroll);
}

TEST_F(SkinsPageScenarioTest, ASwipeMovesOnePage) {
  OpenSkins();
  Click("Canvas/SkinsPage/TabAll");
  Swipe(-400.0f, 4);
  Settle();
  EXPECT_EQ(1, Page().Pager().CurrentPage(18)) << "a fling moves at most one page";
  // A slow drag back across most of a page settles on the nearer page.
  Swipe(500.0f, 40);
  Settle();
  EXPECT_EQ(0, Page().Pager().CurrentPage(18));
}

TEST_F(SkinsPageScenarioTest, TappingACardSavesItAndThePlayerWearsIt) {
  OpenSkins();
  Click("Canvas/SkinsPage/TabAntenna");
  // Position 3 on the antenna tab is skin 197 + 3 = 200, whose name counts from 1.
  TapCell(3);
  EXPECT_EQ(200, Page().SkinIndex());
  EXPECT_EQ(200, Settings::Read(PlayerPrefsKeys::SkinId));
  EXPECT_EQ("ANTENNA 4", TextOf("Canvas/SkinsPage/SkinName"));
  EXPECT_TRUE(Object("Canvas/SkinsPage/SelectedFrame").ActiveSelf());

  PressBack();
  Frames(1);
  flow->HandleCommand("StartMatch");
  ASSERT_NE(nullptr, director->Arena.Player);
  EXPECT_EQ(200, director->Arena.Player->SkinIndex);

  Relaunch();
  Frames(2);
  flow->HandleCommand("StartMatch");
  ASSERT_NE(nullptr, director->Arena.Player);
  EXPECT_EQ(200, director->Arena.Player->SkinIndex) << "the choice survives a restart";
}

TEST_F(SkinsPageScenarioTest, OnlyADifferentSkinIsSavedAndLogged) {
  ReadyServiceSdk services;
  SaveSkin(0);
  OpenSkins();
  Click("Canvas/SkinsPage/TabAll");
  TapCell(0);
  EXPECT_TRUE(services.Named("skin_select").empty()) << "skin 0 was already the one chosen";
  TapCell(7);
  // The second tap finds skin 7 already chosen, so it logs nothing and one event remains.
  TapCell(7);
  const auto logged = services.Named("skin_select");
  ASSERT_EQ(1u, logged.size());
  EXPECT_EQ(7, ReadyServiceSdk::Int(logged[0], "skin_index"));
  EXPECT_EQ(7, Settings::Read(PlayerPrefsKeys::SkinId));
}

TEST_F(SkinsPageScenarioTest, AStillPageAllocatesNothingPerFrame) {
  // The game's music is generated on worker threads at start-up; it is done before counting.
  Art::SoundLibrary::Get();
  // The leaderboard measures its names through the font library, which allocates; it is not part
  // of the page.
  director->leaderboard->GetGameObject().SetActive(false);
  director->leaderboard = nullptr;
  OpenSkins();
  Seconds(1.0f);
  // Counting starts here, after the page has opened and had a second to settle, so one-off
  // allocations stay out.
  const Testing::AllocationCounter counter;
  Frames(30);
  EXPECT_EQ(0, counter.Count()) << "a full page of showcase snakes swimming, nothing moving";
}

TEST_F(SkinsPageScenarioTest, TurningTheScreenLaysThePageOutAgain) {
  // Skin 30 is on page 30 / 12 = 2, counted from 0. After the turn that page index is kept, not
  // the skin: with eight a page, skin 30 would be on page 3.
  SaveSkin(30);
  OpenSkins();
  ASSERT_EQ(6, Page().Layout().columns);
  Engine::Screen::Set(720, 1280, 96.0f, {});
  Frames(3);
  EXPECT_EQ(4, Page().Layout().columns);
  EXPECT_EQ(2, Page().Layout().rowsVisible);
  EXPECT_EQ(9u, director->ShowcaseSnakes.size()) << "eight cards and the preview";
  // The grid stays on its third page, now of eight skins.
  EXPECT_EQ("17 - 24  of  70", TextOf("Canvas/SkinsPage/PagerLabel"));
  EXPECT_FALSE(Object("Canvas/SkinsPage/SkinCategory").ActiveSelf()) << "portrait shows no category line";
}

TEST_F(SkinsPageScenarioTest, ThePlayerWearsTheSavedSkinFromTheFirstFrameOfAMatch) {
  // A missing version and version 1 both mean the older order, so 5 becomes 197 + 5 = 202. Under
  // version 2 the id is only clamped to 0-214.
  const struct {
    int storedId;
    int storedVersion;  // 0 = not stored
    int worn;
  } cases[] = {{150, 2, 150}, {5, 0, 202}, {5, 1, 202}, {999, 2, 214}, {-7, 2, 0}};
  for (const auto& c : cases) {
    Engine::PlayerPrefs::DeleteAll();
    Settings::Write(PlayerPrefsKeys::SkinId, c.storedId);
    if (c.storedVersion) Settings::Write(PlayerPrefsKeys::SkinCatalogVersion, c.storedVersion);
    // The preferences must be in place before the relaunch. The skins page is never opened here,
    // so the match has to pick up the saved id without it.
    Relaunch();
    Frames(2);
    flow->HandleCommand("StartMatch");
    ASSERT_EQ(GameState::Playing, State()) << c.storedId;
    ASSERT_NE(nullptr, director->Arena.Player);
    EXPECT_EQ(c.worn, director->Arena.Player->SkinIndex) << c.storedId;
  }
}

TEST_F(SkinsPageScenarioTest, TheStageFloorWearsTheSavedThemeAtTheViewsScaleWhileThePageShows) {
  const auto& themes = Art::Library::Get().ThemeSprites;
  const float viewHeight = 2.0f * game.Arena.Camera->OrthographicSize;
  const struct {
    int saved;
    int shown;
    // The first theme is drawn 1.1 times larger, theme 3 at plain size; 42 is no valid theme and
    // falls back to the first.
    float firstThemeScale;
  } cases[] = {{3, 3, 1.0f}, {0, 0, 1.1f}, {42, 0, 1.1f}};
  for (const auto& c : cases) {
    Settings::Write(PlayerPrefsKeys::ArenaTheme, c.saved);
    OpenSkins();
    ASSERT_TRUE(Object("PreviewStageFloor").ActiveSelf()) << c.saved;
    const float themeHeight = static_cast<float>(themes[static_cast<std::size_t>(c.shown)]->GetTexture().Height());
    EXPECT_EQ(&StageTile().GetTexture(), &themes[static_cast<std::size_t>(c.shown)]->GetTexture()) << c.saved;
    // With a view 10 units high and a texture of 1080 pixels this is 13 units, or 14.3 for the
    // first theme.
    EXPECT_NEAR(viewHeight * themeHeight * 1.3f / 1080.0f * c.firstThemeScale, StageTile().Size().y, 1e-4f) << c.saved;

    PressBack();
    Frames(1);
    EXPECT_FALSE(Object("PreviewStageFloor").ActiveSelf()) << c.saved;
    EXPECT_NEAR(4.0f * c.firstThemeScale, game.Arena.Floor->SpriteSource->Size().y, 1e-4f) << "the normal size again";
  }
}

TEST_F(SkinsPageScenarioTest, APageBackgroundReplacesTheThemeWhileThePageShows) {
  const auto background = std::make_shared<Engine::Texture>("T_TestBackground", 64, 32);
  Page().pageBackground = background;
  OpenSkins();
  EXPECT_EQ(&StageTile().GetTexture(), background.get());
  EXPECT_FLOAT_EQ(2.5f, StageTile().Size().y);
  EXPECT_FLOAT_EQ(5.0f, StageTile().Size().x) << "as wide as the texture's proportions make it";
  PressBack();
  Frames(1);
  EXPECT_EQ(&game.Arena.Floor->SpriteSource->GetTexture(), &Art::Library::Get().ThemeSprites[0]->GetTexture());
}

TEST_F(SkinsPageScenarioTest, TheSelectButtonStaysHiddenAndConfirmingSavesAndCloses) {
  OpenSkins();
  EXPECT_FALSE(Object("Canvas/SkinsPage/SelectButton").ActiveSelf()) << "a tap on a card already saves";
  Click("Canvas/SkinsPage/TabStripes");
  TapCell(2);
  // Overwrites the 72 that the tap saved, so the 72 read below can come from ConfirmSelection
  // alone.
  Settings::Write(PlayerPrefsKeys::SkinId, 5);
  Page().ConfirmSelection();
  EXPECT_EQ(72, Settings::Read(PlayerPrefsKeys::SkinId)) << "the skin shown is saved";
  EXPECT_EQ(GameState::Menu, State());
  EXPECT_FALSE(Page().Showing());
  EXPECT_FALSE(Object("Canvas/SkinsPage/SelectButton").ActiveSelf());
}

TEST_F(SkinsPageScenarioTest, BotsTakeTheirFlagChanceFromTheSkinPage) {
  // The director holds this very page object, so a chance changed on the page is the one it sees
  // through its pointer.
  EXPECT_EQ(&Page(), director->skinSelection);
  EXPECT_FLOAT_EQ(0.25f, Page().botFlagChance);
}

}  // namespace
