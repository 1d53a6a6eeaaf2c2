/*
 * Drives the small animated and clickable parts of popups and menu inside the game scene: the
 * motivation line, pulses, an arrow, the invisible touch area and the privacy link. Animation
 * curves are checked by passing a time straight to Animate or ScaleAt, then partly again on screen
 * by letting scene time run. Meshes are built into a VertexHelper and compared with expected
 * vertices and indices. The last test counts allocations over 30 frames, so whatever allocates
 * once has to happen before its counter starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Art/SoundLibrary.h"
#include "FakeWebBrowser.h"
#include "GameSceneFixture.h"
#include "Services/AppLinks.h"
#include "UI/ArrowGraphic.h"
#include "UI/ButtonPulse.h"
#include "UI/ContinueOfferPanel.h"
#include "UI/LeaderboardPanel.h"
#include "UI/MessageToast.h"
#include "UI/PopupMotivation.h"
#include "UI/PulseAnimation.h"
#include "UI/RaycastTargetGraphic.h"
#include "UI/RateUsPanel.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/VertexHelper.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/LogCapture.h"

namespace {

using Engine::Vector2;

class PopupWidgetsTest : public GameSceneFixture {
 protected:
  // With the fake browser installed, a clicked link ends up in its Opened list, and a text in
  // Failure makes the opening fail with that reason.
  PopupWidgetsTest() { Services::AppLinks::InstallBrowser(browser); }

  UI::PopupMotivation& BigSnakeLine() const { return *Object("Canvas/BigSnakeOffer/Motivation").GetComponent<UI::PopupMotivation>(); }

  std::shared_ptr<FakeWebBrowser> browser = std::make_shared<FakeWebBrowser>();
};

TEST_F(PopupWidgetsTest, AMotivationLineNeverRepeatsTheLastOneAndIsCleanedUp) {
  UI::PopupMotivation& line = BigSnakeLine();
  ASSERT_EQ(line.messages.size(), 14u);
  auto* offer = game.Interface.BigSnakeOffer;
  std::set<std::string> seen;
  std::string previous;
  for (int i = 0; i < 40; ++i) {
    offer->Open(5.0f, 0, [] {}, [] {});
    const std::string shown = TextOf("Canvas/BigSnakeOffer/Motivation");
    EXPECT_NE(shown, previous);
    seen.insert(shown);
    previous = shown;
    offer->Hide();
  }
  // 40 openings must bring up at least 9 of the 14 lines, so switching between a few favourites
  // fails although it never repeats a line back to back.
  EXPECT_GT(seen.size(), 8u);
  EXPECT_TRUE(seen.count("SIZE MATTERS. START HUGE!")) << "upper-cased";

  // Shown cleaned up: without surrounding white space or double quotes, upper-cased, in curly
  // quotes when asked; one line shows every time.
  struct Case {
    const char* message;
    bool uppercase, quoteMarks;
    const char* shown;
  };
  // With a single message there is nothing else to choose, so the ban on repeats must give way and
  // the same line shows three times running.
  for (const Case c : {Case{"  \"Go big!\"  ", false, false, "Go big!"}, Case{"\tGrow up fast!\n", true, false, "GROW UP FAST!"},
                       Case{"Go", false, true, "\u201CGo\u201D"}}) {
    line.messages = {c.message};
    line.uppercase = c.uppercase;
    line.quoteMarks = c.quoteMarks;
    for (int i = 0; i < 3; ++i) {
      offer->Open(5.0f, 0, [] {}, [] {});
      EXPECT_EQ(TextOf("Canvas/BigSnakeOffer/Motivation"), c.shown);
      offer->Hide();
    }
  }
  // Two lines alternate.
  line.messages = {"a", "b"};
  // Here previous still holds a line from the first loop, which differs from both "a" and "b", so
  // the first comparison passes whichever comes up. From then on, not repeating means alternating.
  line.uppercase = line.quoteMarks = false;
  for (int i = 0; i < 6; ++i) {
    offer->Open(5.0f, 0, [] {}, [] {});
    const std::string shown = TextOf("Canvas/BigSnakeOffer/Motivation");
    EXPECT_NE(shown, previous);
    previous = shown;
    offer->Hide();
  }
}

TEST_F(PopupWidgetsTest, TheMotivationLinePopsInAndSettles) {
  UI::PopupMotivation& line = BigSnakeLine();
  auto* text = line.GetGameObject().GetComponent<Engine::Text>();
  struct Case {
    float t, scale, alpha;
  };
  // The scale rises from 0.85 to 1.08 at t = 0.6, then falls back to 1: t = 0.3 is halfway up at
  // 0.965, t = 0.8 halfway down at 1.04. Alpha grows by 1.6 per unit of t, 0.48 at 0.3 and 0.96 at
  // 0.6, and stops at 1. Times outside 0 to 1 hold the end poses.
  for (const Case c : {Case{-1.0f, 0.85f, 0.0f}, Case{0.0f, 0.85f, 0.0f}, Case{0.3f, 0.965f, 0.48f}, Case{0.6f, 1.08f, 0.96f},
                       Case{0.8f, 1.04f, 1.0f}, Case{1.0f, 1.0f, 1.0f}, Case{7.0f, 1.0f, 1.0f}}) {
    line.Animate(c.t);
    EXPECT_NEAR(line.GetTransform().LocalScale().x, c.scale, 1e-5f) << c.t;
    EXPECT_NEAR(text->Tint.a, c.alpha, 1e-5f) << c.t;
  }
  // On screen: 0.45 s of unscaled time, also while the game is frozen.
  Engine::Time::SetTimeScale(0.0f);
  game.Interface.BigSnakeOffer->Open(5.0f, 0, [] {}, [] {});
  // No frame has run since Open, so opening must itself put the line in its first pose; otherwise
  // it would flash at full size.
  EXPECT_NEAR(line.GetTransform().LocalScale().x, 0.85f, 1e-5f);
  Seconds(0.5f);
  EXPECT_NEAR(line.GetTransform().LocalScale().x, 1.0f, 1e-5f);
  EXPECT_EQ(text->Tint.a, 1.0f);
}

TEST_F(PopupWidgetsTest, PulsesBreatheWithinTheirRanges) {
  const UI::ButtonPulse pulse;
  struct Case {
    float seconds, scale;
  };
  // One breath takes 1.4 s: full size at 0, the peak of 1.045 at 0.7 s, and half the growth,
  // 1.0225, at 0.35 s. Negative time mirrors positive time.
  for (const Case c : {Case{0.0f, 1.0f}, Case{0.35f, 1.0225f}, Case{0.7f, 1.045f}, Case{1.4f, 1.0f}, Case{2.1f, 1.045f}, Case{-0.7f, 1.045f}}) {
    EXPECT_NEAR(pulse.ScaleAt(c.seconds), c.scale, 1e-4f) << c.seconds;
  }
  // Sampled every 0.01 s, the width may stray 9% from full size but the height just 1%. The added
  // 1e-5 absorbs float rounding.
  for (float t = 0.0f; t < 5.0f; t += 0.01f) {
    const Engine::Vector3 s = UI::PulseAnimation::ScaleAt(t);
    EXPECT_LE(std::abs(s.x - 1.0f), 0.09f + 1e-5f);
    EXPECT_LE(std::abs(s.y - 1.0f), 0.01f + 1e-5f);
  }
  EXPECT_NEAR(UI::PulseAnimation::ScaleAt(0.0f).x, 1.06f, 1e-5f);
  // A disabled pulse leaves its button at full size.
  Engine::GameObject& rate = Object("Canvas/RateUsPopup/RateButton");
  flow->rateUs->ShowNow();
  Seconds(0.7f);
  EXPECT_GT(rate.GetTransform().LocalScale().x, 1.02f);
  rate.GetComponent<UI::ButtonPulse>()->SetEnabled(false);
  // Read without a frame in between: disabling the pulse must restore the size at once, as a
  // disabled component gets no later update to do it.
  EXPECT_EQ(rate.GetTransform().LocalScale().x, 1.0f);
}

// A test arrow, to see the mesh it builds.
class ProbeArrow : public UI::ArrowGraphic {
 public:
  void Build(Engine::VertexHelper& mesh) { PopulateMesh(mesh); }
};

TEST_F(PopupWidgetsTest, TheArrowMeshHasAShaftAndAHeadFacingItsWay) {
  Engine::GameObject* object = runtime->GetScene().CreateObject("Arrow", &game.Interface.Canvas->GetGameObject());
  object->AddComponent<Engine::RectTransform>()->SizeDelta = {100, 40};
  auto* arrow = object->AddComponent<ProbeArrow>();
  arrow->Tint = {1, 0, 0, 1};
  Engine::VertexHelper scratch;
  arrow->BuildMesh(scratch, {-50, -20, 100, 40});  // the rectangle the arrow fills
  // Vertices 0 to 3 are the shaft and 4 to 6 the head. Pointing left mirrors every x, which would
  // turn the triangles over, so two indices of each triangle swap places (0, 1, 2 becomes 0, 2, 1)
  // and both arrows keep the same winding.
  struct Case {
    bool pointLeft;
    std::vector<Vector2> vertices;
    std::vector<std::uint32_t> triangles;
  };
  // Shaft half thickness 40 x 0.44 / 2 = 8.8 about the middle line y = 0; the head starts at x = 0.
  const Case cases[] = {
      {false, {{-50, -8.8f}, {0, -8.8f}, {0, 8.8f}, {-50, 8.8f}, {0, -20}, {50, 0}, {0, 20}}, {0, 1, 2, 0, 2, 3, 4, 5, 6}},
      {true, {{50, -8.8f}, {0, -8.8f}, {0, 8.8f}, {50, 8.8f}, {0, -20}, {-50, 0}, {0, 20}}, {0, 2, 1, 0, 3, 2, 4, 6, 5}},
  };
  for (const Case& c : cases) {
    arrow->pointLeft = c.pointLeft;
    Engine::VertexHelper mesh;
    // The arrow was built before and pointLeft is simply assigned, so the mesh is marked as out of
    // date before it is built again.
    arrow->SetVerticesDirty();
    arrow->BuildMesh(mesh, {-50, -20, 100, 40});
    ASSERT_EQ(mesh.Vertices().size(), c.vertices.size());
    for (std::size_t i = 0; i < c.vertices.size(); ++i) {
      EXPECT_NEAR(mesh.Vertices()[i].Position.x, c.vertices[i].x, 1e-4f) << i;
      EXPECT_NEAR(mesh.Vertices()[i].Position.y, c.vertices[i].y, 1e-4f) << i;
      EXPECT_EQ(mesh.Vertices()[i].Tint, arrow->Tint);
    }
    EXPECT_EQ(mesh.Indices(), c.triangles);
  }
}

TEST_F(PopupWidgetsTest, TheInvisibleTouchAreaDrawsNothingButTakesTheClick) {
  Engine::GameObject& link = Object("Canvas/MainMenu/PrivacyPolicyButton");
  auto* area = link.GetComponent<UI::RaycastTargetGraphic>();
  ASSERT_NE(area, nullptr);
  Engine::VertexHelper mesh;
  area->BuildMesh(mesh, {0, 0, 200, 40});
  EXPECT_EQ(mesh.VertexCount(), 0u);
  Frames(2);
  Click("Canvas/MainMenu/PrivacyPolicyButton");
  EXPECT_EQ(browser->Opened, std::vector<std::string>{Services::AppLinks::DefaultPrivacyPolicy});
}

TEST_F(PopupWidgetsTest, APrivacyPolicyThatCannotBeOpenedIsAWarningAndAToast) {
  const LogCapture log;
  Services::AppLinks::SetPrivacyPolicy("https://example.org/privacy");
  // The fake still records the address when it fails, which tells a failed opening from one that
  // was not tried.
  browser->Failure = "no handler for https";
  Frames(2);
  Click("Canvas/MainMenu/PrivacyPolicyButton");
  Frames(1);
  EXPECT_EQ(browser->Opened, std::vector<std::string>{"https://example.org/privacy"});
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_EQ(log.Warnings()[0], "[Privacy] The privacy policy could not be opened: no handler for https");
  EXPECT_EQ(TextOf("Canvas/ToastArea/MessageToast/Label"), "Could not open the privacy policy");
  // Without any browser the page fails the same way, never more.
  Services::AppLinks::InstallBrowser(nullptr);
  Click("Canvas/MainMenu/PrivacyPolicyButton");
  Frames(1);
  ASSERT_EQ(log.Warnings().size(), 2u);
  EXPECT_EQ(log.Warnings()[1], "[Privacy] The privacy policy could not be opened: no web browser on this device");
}

TEST_F(PopupWidgetsTest, AnOpenPopupAnimatesWithoutAllocatingPerFrame) {
  // The game's music is generated on worker threads at start-up; it is done before counting.
  Art::SoundLibrary::Get();
  // The leaderboard is taken out from both ends, its object inactive and the director's pointer
  // cleared, to keep its work out of the count.
  director->leaderboard->GetGameObject().SetActive(false);
  director->leaderboard = nullptr;
  flow->rateUs->ShowNow();
  Seconds(1.5f);  // past the line's pop and the start-up's one-off permission check
  Engine::UiDrawList drawn;
  // This first build lets the list's storage grow to the size of the scene; the same list is
  // reused in the loop, where growth would count as an allocation.
  drawn.Build(runtime->GetScene());
  const Testing::AllocationCounter counter;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    drawn.Build(runtime->GetScene());
  }
  EXPECT_EQ(0, counter.Count()) << "a pulsing button, a wobbling star, a settled line and an arrow";
}

}  // namespace
