/*
 * Checks how a screen's pixel size becomes canvas units, camera size, layout events and banner
 * measures, and how the portrait choice is stored, logged and turned into a window request. A test
 * sets the screen with Screen and then steps with Frames when the per-frame refresh matters; the
 * conversions are static and are read straight after Screen, without a frame. Settings, hooks and
 * the layout event are reached through the class, so the tests replace the hooks with lambdas that
 * record calls. The last group needs no scene and runs on a remote-config fixture with in-memory
 * preferences.
 */
#include "UI/OrientationController.h"

#include <gmock/gmock.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Core/PlayerPrefsKeys.h"
#include "LayoutFixture.h"
#include "RemoteConfigFixture.h"
#include "engine/render/Camera.h"

namespace {

using Engine::PlayerPrefs;
using UI::OrientationController;

class OrientationControllerTest : public LayoutFixture {
 protected:
  OrientationControllerTest() {
    Engine::GameObject* cameraObject = runtime->GetScene().CreateObject("Main Camera");
    camera = cameraObject->AddComponent<Engine::Camera>();
    // Set before the first frame, because the refresh takes this size as its base: 6 must stay 6
    // in landscape and is multiplied by height / width in portrait.
    camera->OrthographicSize = 6.0f;
    controller = runtime->GetScene().CreateObject("Orientation")->AddComponent<OrientationController>();
    controller->scaler = scaler;
    // The views are copied into owned strings, since a string_view does not keep its text alive
    // after the call.
    OrientationController::LogSettingChange = [this](std::string_view setting, std::string_view value) {
      logged.emplace_back(std::string(setting), std::string(value));
    };
  }

  Engine::Camera* camera = nullptr;
  OrientationController* controller = nullptr;
  std::vector<std::pair<std::string, std::string>> logged;
};

// Expected half extents in canvas units. Both axes share the factor 600 / short side, so 2400 x
// 1080 gives 2400 * 600 / 1080 / 2 = 666.67 by 300.
struct GeometryCase {
  int Width, Height;
  float HalfX, HalfY;
};

TEST_F(OrientationControllerTest, TheShortSideIsAlwaysSixHundredUnits) {
  const GeometryCase cases[] = {
      {1080, 2340, 300.0f, 650.0f},       // tall phone in portrait
      {2400, 1080, 666.6667f, 300.0f},    // wide phone in landscape
      {1280, 720, 533.3333f, 300.0f},     // the desktop window
      {800, 800, 300.0f, 300.0f},         // square counts as landscape
      {0, 0, 300.0f, 300.0f},             // a screen reporting nothing is one pixel
  };
  for (const GeometryCase& c : cases) {
    Screen(c.Width, c.Height);
    const Engine::Vector2 half = OrientationController::CanvasHalfSize();
    EXPECT_NEAR(half.x, c.HalfX, 1e-3f) << c.Width << "x" << c.Height;
    EXPECT_NEAR(half.y, c.HalfY, 1e-3f) << c.Width << "x" << c.Height;
    // Canvas coordinates are centred, so pixel column 0 maps to minus the half width, not to 0.
    EXPECT_NEAR(OrientationController::PixelToCanvas({0.0f, 0.0f}).x, -half.x, 1e-3f);
  }
}

TEST_F(OrientationControllerTest, RefreshFitsTheCanvasAndKeepsTheArenaAcrossTheShortSide) {
  Screen(1080, 2340);
  Frames(1);
  // The orthographic size is half the view's height. At 2340 / 1080 it grows from 6 to 13, and the
  // half width is then 13 * 1080 / 2340 = 6, the same reach across the short side as in landscape.
  EXPECT_NEAR(camera->OrthographicSize, 6.0f * 2340.0f / 1080.0f, 1e-4f);
  EXPECT_NEAR(canvas->Size().x, 600.0f, 1e-3f);
  EXPECT_NEAR(canvas->Size().y, 1300.0f, 1e-2f);

  Screen(2400, 1080);
  Frames(1);
  // Returning to exactly 6 shows that the refresh scales the original size and not the 13 it set
  // for portrait; otherwise each rotation would add to the last.
  EXPECT_FLOAT_EQ(camera->OrthographicSize, 6.0f);
  EXPECT_NEAR(canvas->Size().y, 600.0f, 1e-3f);
  EXPECT_NEAR(canvas->Size().x, 2.0f * 666.6667f, 1e-2f);
}

TEST_F(OrientationControllerTest, LayoutChangedIsRaisedOncePerScreenChange) {
  int raised = 0;
  // Subscribed before the first frame so that the start-up refresh is counted too.
  const int token = OrientationController::LayoutChanged.Subscribe([&] { ++raised; });
  Frames(1);
  EXPECT_EQ(raised, 1);  // the start-up refresh
  Frames(3);
  EXPECT_EQ(raised, 1);
  Screen(720, 1280);
  Frames(3);
  EXPECT_EQ(raised, 2);
  // A safe-area change alone is not a screen change; the anchors watch it themselves.
  Screen(720, 1280, {0, 0, 720, 1200});
  Frames(1);
  EXPECT_EQ(raised, 2);
  // The listener holds a reference to the local counter, so it has to leave before the test ends;
  // the next screen change then proves that it is gone.
  OrientationController::LayoutChanged.Unsubscribe(token);
  Screen(1280, 720);
  Frames(1);
  EXPECT_EQ(raised, 2);
}

TEST_F(OrientationControllerTest, ListenersMayLeaveWhileTheEventIsRaised) {
  OrientationController::Event event;
  int first = 0, second = 0;
  // Declared ahead of the first listener, which captures it by reference and reads it only when
  // the event is raised, after the second subscription has filled it in.
  int secondToken = 0;
  event.Subscribe([&] {
    ++first;
    event.Unsubscribe(secondToken);
  });
  secondToken = event.Subscribe([&] { ++second; });
  // The first listener removes the second before its turn, so the second does not run even in this
  // round. The next raise repeats the removal with a token that is already gone, which must do no
  // harm.
  event.Raise();
  event.Raise();
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST_F(OrientationControllerTest, NotchAndBannerInCanvasUnits) {
  // 1080 x 2340 portrait: k = 1300 / 2340; a 120-pixel notch at the top.
  Screen(1080, 2340, {0, 0, 1080, 2220}, 480.0f);
  const float k = 1300.0f / 2340.0f;
  EXPECT_NEAR(OrientationController::SafeTopInset(), 120.0f * k, 1e-3f);
  const Engine::Vector2 banner = OrientationController::BannerSizeUnits();
  // 480 dpi is three times the 160 baseline, so a 320 x 50 banner covers 960 x 150 pixels, or
  // about 533.3 x 83.3 canvas units.
  EXPECT_NEAR(banner.x, 3.0f * 320.0f * k, 1e-2f);
  EXPECT_NEAR(banner.y, 3.0f * 50.0f * k, 1e-2f);
  Screen(1080, 2340);
  EXPECT_FLOAT_EQ(OrientationController::SafeTopInset(), 0.0f);
}

TEST_F(OrientationControllerTest, AScreenWithoutADensityCountsAsTheBaseline) {
  // NaN is listed beside zero and the negative value because every ordered comparison with it is
  // false, so a check written as "dpi <= 0" would let it through.
  for (const float reported : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    Screen(1280, 720, {}, reported);
    EXPECT_FLOAT_EQ(OrientationController::Dpi(), 160.0f);
    const float k = 600.0f / 720.0f;
    EXPECT_NEAR(OrientationController::BannerSizeUnits().x, 320.0f * k, 1e-3f);
  }
}

TEST_F(OrientationControllerTest, ChoosingTheSameOrientationLogsOnlyTheFirstTime) {
  OrientationController::SetPortrait(false);
  EXPECT_EQ(logged.size(), 1u);  // the first explicit choice
  OrientationController::SetPortrait(false);
  EXPECT_EQ(logged.size(), 1u);
  OrientationController::SetPortrait(true);
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged.back(), std::make_pair(std::string("orientation"), std::string("portrait")));
  EXPECT_TRUE(OrientationController::PortraitChosen());
  // Toggling goes through the same bookkeeping as an explicit choice: it flips the stored value
  // and logs the new one.
  OrientationController::ToggleMode();
  EXPECT_FALSE(OrientationController::PortraitChosen());
  EXPECT_EQ(logged.back().second, "landscape");
  // The default of -1 tells a stored 0 (landscape) apart from no stored choice.
  EXPECT_EQ(PlayerPrefs::GetInt("portrait_mode", -1), 0);
}

TEST_F(OrientationControllerTest, AStrangeStoredChoiceIsLandscape) {
  // 7 is non-zero but not 1, so reading the preference as a plain boolean would fail here.
  PlayerPrefs::SetInt("portrait_mode", 7);
  EXPECT_FALSE(OrientationController::PortraitChosen());
}

TEST_F(OrientationControllerTest, TheWindowTakesTheChosenShape) {
  std::vector<std::pair<int, int>> requests;
  // The hook only records the request and the screen stays as it was, so the test itself has to
  // call Screen(720, 1280) to act out the resize before choosing again.
  OrientationController::RequestWindowSize = [&](int w, int h) { requests.emplace_back(w, h); };
  Screen(1280, 720);
  OrientationController::SetPortrait(true);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], std::make_pair(720, 1280));
  Screen(720, 1280);
  OrientationController::SetPortrait(true);  // already portrait: nothing to resize
  EXPECT_EQ(requests.size(), 1u);
  OrientationController::ToggleMode();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1], std::make_pair(1280, 720));
}

// The order is left, top, right, bottom. A malformed text is refused as a whole; no inset is
// filled in or rounded into range.
TEST(OrientationSafeAreaFlag, ParsesFourInsets) {
  const auto parsed = OrientationController::ParseSafeArea("0,120,30,60");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->Left, 0);
  EXPECT_EQ(parsed->Top, 120);
  EXPECT_EQ(parsed->Right, 30);
  EXPECT_EQ(parsed->Bottom, 60);
  for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "1,2,-3,4", "a,b,c,d", "1,2,3,4 ", "1;2;3;4", "1,,3,4"}) {
    EXPECT_FALSE(OrientationController::ParseSafeArea(bad)) << bad;
  }
  // The rectangle's y counts from the bottom, so the bottom inset of 60 becomes y. The size is
  // what remains: 1080 - 0 - 30 = 1050 by 2340 - 120 - 60 = 2160.
  const Engine::Rect safe = OrientationController::SafeAreaFor(*parsed, 1080, 2340);
  EXPECT_FLOAT_EQ(safe.x, 0.0f);
  EXPECT_FLOAT_EQ(safe.y, 60.0f);
  EXPECT_FLOAT_EQ(safe.width, 1050.0f);
  EXPECT_FLOAT_EQ(safe.height, 2160.0f);
  // Insets larger than the screen leave the whole screen rather than nothing.
  const Engine::Rect whole = OrientationController::SafeAreaFor({600, 0, 600, 0}, 1080, 2340);
  // 600 + 600 exceeds 1080 and would give a width of -120.
  EXPECT_FLOAT_EQ(whole.width, 1080.0f);
}

class OrientationStartingModeTest : public RemoteConfigFixture {
 protected:
  OrientationStartingModeTest() { PlayerPrefs::UseInMemory(); }
};

TEST_F(OrientationStartingModeTest, ANewPlayerGetsTheRemoteStartingMode) {
  struct Case {
    const char* Remote;
    int GamesPlayed;
    int Stored;  // -1: nothing stored
  };
  // Remote "1" stores portrait and "2" landscape, while "0", "9" and a missing value store
  // nothing. A player with 3 games behind them gets landscape although the remote value asks for
  // portrait.
  const Case cases[] = {{"1", 0, 1}, {"2", 0, 0}, {"0", 0, -1}, {"9", 0, -1}, {"1", 3, 0}, {nullptr, 0, -1}};
  for (const Case& c : cases) {
    // Each case starts from empty preferences; the 0 stored by the second case would otherwise
    // still be there when the third expects -1.
    PlayerPrefs::UseInMemory();
    Remote->Clear();
    if (c.Remote) Remote->Set("screen_mode", c.Remote);
    if (c.GamesPlayed > 0) PlayerPrefs::SetInt(Core::PlayerPrefsKeys::GamesPlayed, c.GamesPlayed);
    OrientationController::SaveStartingModeForNewPlayer();
    EXPECT_EQ(PlayerPrefs::GetInt("portrait_mode", -1), c.Stored) << (c.Remote ? c.Remote : "none") << " " << c.GamesPlayed;
  }
  // An existing choice is never overridden.
  PlayerPrefs::UseInMemory();
  PlayerPrefs::SetInt("portrait_mode", 0);
  Remote->Set("screen_mode", "1");
  OrientationController::SaveStartingModeForNewPlayer();
  EXPECT_FALSE(OrientationController::PortraitChosen());
}

}  // namespace
