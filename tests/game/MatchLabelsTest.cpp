/*
 * Checks the texts, sizes and positions of the match labels on a small hand-built scene. The
 * fixture makes the score and final score labels; Create then adds the best score, kills and rank
 * labels, whose sizes and tint derive from those two. After that the Update calls write text, and
 * the Place calls work out positions from the layout as it is at that moment. A second fixture
 * adds a frozen match with a player and bots, from whose scores the rank is counted. Screen, time
 * scale, preferences and game state are reached through static calls, so they are not owned by a
 * test.
 */
#include "UI/MatchLabels.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "UI/OrientationLayout.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"

namespace {

using Core::GameFlowController;
using Core::GameState;
using Engine::Text;
using Engine::Vector2;
using UI::MatchLabels;

constexpr float Tolerance = 1e-3f;

class MatchLabelsTest : public HudFixture {
 protected:
  MatchLabelsTest() {
    Frames(1);
    Engine::Scene& scene = runtime->GetScene();
    score = scene.CreateObject("ScoreLabel", &panel->GetGameObject())->AddComponent<Text>();
    score->FontSize = 30;
    Engine::RectTransform& scoreRect = score->GetRectTransform();
    scoreRect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    scoreRect.Pivot = {0.0f, 1.0f};
    scoreRect.AnchoredPosition = {40.0f, -20.0f};
    scoreRect.SizeDelta = {300.0f, 40.0f};

    menu = scene.CreateObject("MainMenu", &panel->GetGameObject());
    menu->AddComponent<Engine::RectTransform>();
    finalScore = scene.CreateObject("FinalScoreLabel", menu)->AddComponent<Text>();
    finalScore->FontSize = 31;
    finalScore->Tint = {1.0f, 0.9f, 0.2f, 0.8f};
    finalScore->GetRectTransform().AnchoredPosition = {0.0f, 60.0f};
    finalScore->GetGameObject().AddComponent<UI::OrientationLayout>();
    scene.CreateObject("PlayButton", menu)->AddComponent<Engine::RectTransform>();  // a later sibling
  }

  // Kept out of the constructor so that a test can alter the two scene labels first, as the final
  // score test does with its scale.
  void Create() { labels.Create(*score, *finalScore, *panel); }

  Text* score = nullptr;
  Text* finalScore = nullptr;
  Engine::GameObject* menu = nullptr;
  MatchLabels labels;
};

TEST_F(MatchLabelsTest, CreatesTheLabelsAfterTheScenesTwo) {
  Create();
  // Create itself hides the final score, before there has been any update.
  EXPECT_FALSE(finalScore->GetGameObject().ActiveSelf());

  ASSERT_NE(labels.bestScoreLabel, nullptr);
  const Engine::GameObject& best = labels.bestScoreLabel->GetGameObject();
  EXPECT_EQ(best.Name(), "BestScoreLabel");
  EXPECT_EQ(best.Parent(), menu);
  // The final score is child 0 and PlayButton was child 1. The best score has to be inserted at 1,
  // in front of PlayButton; appending it would give 2.
  EXPECT_EQ(best.SiblingIndex(), finalScore->GetGameObject().SiblingIndex() + 1);
  // The final score carries an OrientationLayout, which must not come along when its look is taken
  // over.
  EXPECT_EQ(best.GetComponent<UI::OrientationLayout>(), nullptr);
  EXPECT_EQ(labels.bestScoreLabel->FontSize, 26);  // 31 x 0.84 = 26.04
  // The alpha comes down from the final score's 0.8, while the green channel stays as it was.
  EXPECT_FLOAT_EQ(labels.bestScoreLabel->Tint.a, 0.6f);
  EXPECT_FLOAT_EQ(labels.bestScoreLabel->Tint.g, 0.9f);
  EXPECT_FALSE(best.ActiveSelf());  // no best score yet

  ASSERT_NE(labels.killsLabel, nullptr);
  EXPECT_EQ(labels.killsLabel->GetGameObject().Name(), "KillsLabel");
  EXPECT_EQ(labels.killsLabel->GetGameObject().Parent(), &panel->GetGameObject());
  EXPECT_EQ(labels.killsLabel->GetText(), "Kills : 0");
  EXPECT_EQ(labels.killsLabel->FontSize, 24);  // 30 x 0.8
  ASSERT_NE(labels.rankLabel, nullptr);
  EXPECT_EQ(labels.rankLabel->GetGameObject().Name(), "RankLabel");
  EXPECT_EQ(labels.rankLabel->GetText(), "");
}

TEST_F(MatchLabelsTest, RewritesALabelOnlyWhenItsValueChanges) {
  Create();
  // Each Update wraps its method in a callable without a result, so one loop can drive all three
  // although UpdateFinalScore returns a bool. The final score's prefix ends in two spaces, the
  // other two in one.
  struct Case {
    const char* Name;
    Text* Label;
    std::function<void(int)> Update;
    const char* Prefix;
  } cases[] = {
      {"score", score, [&](int v) { labels.UpdateScore(v); }, "Your Score : "},
      {"kills", labels.killsLabel, [&](int v) { labels.UpdateKills(v); }, "Kills : "},
      {"final", finalScore, [&](int v) { labels.UpdateFinalScore(v); }, "Your Score :  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Update(0);  // the first value is always written
    EXPECT_EQ(c.Label->GetText(), std::string(c.Prefix) + "0");
    // A marker written behind the labels' back: if the repeated 0 caused another write, the marker
    // would be gone.
    c.Label->SetText("untouched");
    c.Update(0);
    EXPECT_EQ(c.Label->GetText(), "untouched");
    c.Update(1250);
    EXPECT_EQ(c.Label->GetText(), std::string(c.Prefix) + "1250");
  }
}

TEST_F(MatchLabelsTest, FinalScoreShowsAfterTheFirstDeathAndTheBestScoreUnderIt) {
  // Set before Create and different from 1, so that the checks at the end can tell whether the
  // best score follows this scale.
  finalScore->GetGameObject().GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
  Create();
  EXPECT_FALSE(labels.UpdateFinalScore(GameFlowController::FinalScore));  // -1: nothing yet
  EXPECT_FALSE(finalScore->GetGameObject().ActiveSelf());

  // Hidden, the final score leaves its place to the best score.
  Engine::PlayerPrefs::SetInt(MatchLabels::BestScoreKey, 300);
  // The best score is read from the preferences here, so the key has to be set first. The refresh
  // also places the label: no Place call comes before the position check below.
  labels.RefreshBestScoreLabel();
  const Engine::RectTransform& best = labels.bestScoreLabel->GetRectTransform();
  EXPECT_TRUE(labels.bestScoreLabel->GetGameObject().ActiveSelf());
  EXPECT_EQ(labels.bestScoreLabel->GetText(), "Best Score: 300");
  EXPECT_NEAR(best.AnchoredPosition.y, 60.0f, Tolerance);

  // The result tells whether the value changed: true for the first 120, false for the second.
  EXPECT_TRUE(labels.UpdateFinalScore(120));
  EXPECT_FALSE(labels.UpdateFinalScore(120));
  EXPECT_EQ(finalScore->GetText(), "Your Score :  120");
  EXPECT_TRUE(finalScore->GetGameObject().ActiveSelf());
  labels.PlaceBestScoreLabel();
  // Once the final score is visible, the best score goes 34 units below it, shrunk by the same
  // scale: 60 - 34 x 0.5 = 43.
  EXPECT_NEAR(best.AnchoredPosition.y, 60.0f - 34.0f * 0.5f, Tolerance);
  EXPECT_FLOAT_EQ(labels.bestScoreLabel->GetGameObject().GetTransform().LocalScale().x, 0.5f);
}

TEST_F(MatchLabelsTest, PlacesKillsUnderTheScoreAndTheRankByOrientation) {
  Create();
  const Engine::RectTransform& kills = labels.killsLabel->GetRectTransform();
  const Engine::RectTransform& rank = labels.rankLabel->GetRectTransform();

  struct Case {
    const char* Name;
    int Width, Height;
    Engine::Rect Safe;
    bool Portrait;
    // Measured from the canvas centre, with the 720 pixel height spanning 600 units. The full
    // width is 1066.67 units, so the right edge is at 533.33 and the rank, 20 inside it, at
    // 513.33. With the safe area ending at pixel 1180 it is 983.33 - 533.33 - 20 = 430.
    float RankX;  // canvas units; portrait: under the kills
  } cases[] = {
      {"landscape", 1280, 720, {}, false, 1280 * 600.0f / 720 / 2 - 20},
      {"landscape with a notch", 1280, 720, {0, 0, 1180, 720}, false, 1180 * 600.0f / 720 - 1280 * 600.0f / 720 / 2 - 20},
      {"portrait", 720, 1280, {}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Engine::Screen::Set(c.Width, c.Height, 96.0f, c.Safe);
    const Engine::Rect r = score->GetRectTransform().GetRect();
    // The middle of the score's left edge. It is taken anew after each screen change, because the
    // kills and rank are expected relative to where the score is now.
    const Vector2 line = score->GetRectTransform().TransformPoint({r.x, r.y + r.height / 2});
    labels.PlaceKillsAndRank();
    EXPECT_NEAR(kills.Position().x, line.x, Tolerance);
    EXPECT_NEAR(kills.Position().y, line.y - 26.0f, Tolerance);
    EXPECT_EQ(labels.killsLabel->Alignment, Engine::TextAnchor::MiddleLeft);
    if (c.Portrait) {
      EXPECT_NEAR(rank.Position().x, line.x, Tolerance);
      // Two steps of 26 below the score, one line under the kills, and in the kills' font size. In
      // landscape the rank shares the score's line and its size of 30 instead.
      EXPECT_NEAR(rank.Position().y, line.y - 52.0f, Tolerance);
      EXPECT_EQ(labels.rankLabel->Alignment, Engine::TextAnchor::MiddleLeft);
      EXPECT_EQ(labels.rankLabel->FontSize, 24);
    } else {
      EXPECT_NEAR(rank.Position().x, c.RankX, Tolerance);
      EXPECT_NEAR(rank.Position().y, line.y, Tolerance);
      EXPECT_EQ(labels.rankLabel->Alignment, Engine::TextAnchor::MiddleRight);
      EXPECT_EQ(labels.rankLabel->FontSize, 30);
    }
  }
  // The screen is shared by the process, so the landscape size is put back for whatever runs next.
  Engine::Screen::Set(1280, 720, 96.0f);
}

// Rank: one plus the living snakes strictly ahead of the player; ties go the player's way.
class MatchLabelRankTest : public MatchLabelsTest {
 protected:
  MatchLabelRankTest() {
    Engine::Time::SetTimeScale(0.0f);  // nobody moves; the rank clock is unscaled
    Create();
    GameFlowController::SetState(GameState::Playing);
    director->SpawnPlayer("Player", 0, false);
    player = director->Player;
  }

  // Bots on a grid well apart, so that none touches another.
  Gameplay::SnakeActor* Bot(int score) {
    // Eight bots to a row, 10 units apart: bot 0 stands at (15, 15), bot 7 at (85, 15) and bot 8
    // at (15, 25).
    const int i = botCount++;
    return AddBot({15.0f + 10.0f * static_cast<float>(i % 8), 15.0f + 10.0f * static_cast<float>(i / 8)}, 90.0f, score);
  }

  // At 60 frames a second 16 frames last about 0.27 s, just past the quarter second between
  // recounts.
  void WaitForRank() { Frames(16); }

  Gameplay::SnakeActor* player = nullptr;
  int botCount = 0;
};

TEST_F(MatchLabelRankTest, CountsLivingSnakesAheadOfThePlayer) {
  ASSERT_NE(player, nullptr);
  player->Score = 500;
  Bot(500);
  Bot(200);
  // The first count needs no wait. The bot level at 500 is not ahead, so the player is first of
  // three.
  labels.UpdateRank(false, *director);
  EXPECT_EQ(labels.rankLabel->GetText(), "Your Rank : 1 / 3");

  Gameplay::SnakeActor* ahead = Bot(900);
  Gameplay::SnakeActor* fallen = Bot(1200);
  // Death takes a snake out of both numbers: only the 900 is ahead, and the four counted are the
  // player and the bots with 500, 200 and 900.
  fallen->IsDead = true;
  WaitForRank();
  labels.UpdateRank(false, *director);
  EXPECT_EQ(labels.rankLabel->GetText(), "Your Rank : 2 / 4");

  // Recounted at most every quarter second.
  ahead->Score = 100;
  labels.UpdateRank(false, *director);
  EXPECT_EQ(labels.rankLabel->GetText(), "Your Rank : 2 / 4");
  WaitForRank();
  labels.UpdateRank(false, *director);
  EXPECT_EQ(labels.rankLabel->GetText(), "Your Rank : 1 / 4");
}

TEST_F(MatchLabelRankTest, ThirtySnakesWithFourAhead) {
  player->Score = 400;
  // Four bots have 1000 to 1003; the other 25 have 40 to 280, all below the player's 400.
  for (int i = 0; i < 29; ++i) Bot(i < 4 ? 1000 + i : 10 * i);
  labels.UpdateRank(false, *director);
  EXPECT_EQ(labels.rankLabel->GetText(), "Your Rank : 5 / 30");
}

TEST_F(MatchLabelRankTest, HiddenOnlineAndFrozenOutsideAMatch) {
  player->Score = 50;
  Bot(80);
  labels.UpdateRank(true, *director);
  EXPECT_FALSE(labels.rankLabel->GetGameObject().ActiveSelf());
  EXPECT_EQ(labels.rankLabel->GetText(), "");

  // No wait is needed after the online call: the label comes back and is counted at once.
  labels.UpdateRank(false, *director);
  EXPECT_TRUE(labels.rankLabel->GetGameObject().ActiveSelf());
  EXPECT_EQ(labels.rankLabel->GetText(), "Your Rank : 2 / 2");

  GameFlowController::SetState(GameState::Dead);
  // With 90 against 80 a recount would give 1 / 2, so the unchanged text shows that no count is
  // made once the state is Dead.
  player->Score = 90;
  WaitForRank();
  labels.UpdateRank(false, *director);
  EXPECT_EQ(labels.rankLabel->GetText(), "Your Rank : 2 / 2");
}

}  // namespace
