/*
 * Exercises the feed of coloured messages that hangs under the leaderboard. The fixture builds a
 * board first and then creates the feed from it, because the feed takes its font from the name
 * column and its position from the board's columns. Messages go in through Add, and the tests read
 * them back both as stored lines and as the label's rich text. Ageing is tested by running frames
 * until a line reaches a chosen age on the unscaled clock.
 */
#include "UI/KillFeed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudFixture.h"
#include "UI/LeaderboardPanel.h"
#include "engine/core/Time.h"
#include "engine/ui/Shadow.h"

namespace {

using Engine::Time;
using UI::KillFeed;
using UI::LeaderboardPanel;

constexpr float Tolerance = 1e-3f;
constexpr int FramesPerSecond = 60;

class KillFeedTest : public HudFixture {
 protected:
  KillFeedTest() {
    Frames(1);
    board = LeaderboardPanel::Build(*panel, 18);
    feed = KillFeed::Create(board);
  }

  const std::string& Text() const { return feed->Label()->GetText(); }

  LeaderboardPanel* board = nullptr;
  KillFeed* feed = nullptr;
};

TEST_F(KillFeedTest, NeedsABoardWithANameColumn) {
  EXPECT_EQ(KillFeed::Create(nullptr), nullptr);
  LeaderboardPanel* bare = LeaderboardPanel::Build(*panel);
  // This is a second board, so the fixture's own board and feed keep their name column.
  bare->nameColumn = nullptr;
  EXPECT_EQ(KillFeed::Create(bare), nullptr);
}

TEST_F(KillFeedTest, TakesTheNameFontThreeSizesSmallerButNotBelowTwelve) {
  struct Case {
    int NameSize;
    // 18 - 3 is 15 and 15 - 3 is 12, while 14 and 10 would give 11 and 7 and are raised to 12.
    int FeedSize;
  } cases[] = {{18, 15}, {15, 12}, {14, 12}, {10, 12}};
  for (const Case& c : cases) {
    LeaderboardPanel* sized = LeaderboardPanel::Build(*panel, c.NameSize);
    // Set before Create, so the feed's label has to come out non-bold like the column it was made
    // from.
    sized->nameColumn->Bold = false;
    const KillFeed* made = KillFeed::Create(sized);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Label()->FontSize, c.FeedSize) << "name size " << c.NameSize;
    EXPECT_FALSE(made->Label()->Bold);
    EXPECT_EQ(made->Label()->Alignment, Engine::TextAnchor::UpperRight);
    EXPECT_FALSE(made->Label()->RaycastTarget);
    EXPECT_EQ(made->GetGameObject().Parent(), &sized->GetGameObject());
    EXPECT_NE(made->GetGameObject().GetComponent<Engine::Shadow>(), nullptr);
  }
}

TEST_F(KillFeedTest, KeepsTheNewestThreeLinesInTheirColours) {
  feed->Add("You ate Ada", "FFD54A");
  feed->Add("Bo entered the arena", "9FE8A0");
  feed->Add("Cy left the arena", "B9B4D6");
  feed->Add("<b>Di</b> ate you", "FF6B6B");
  EXPECT_EQ(feed->Lines().size(), 3u);
  // The fourth message pushes out the first, and the rest run from oldest to newest. Each colour
  // gains an FF alpha, and tags inside a message are kept as they are.
  EXPECT_EQ(Text(),
            "<color=#9FE8A0FF>Bo entered the arena</color>\n"
            "<color=#B9B4D6FF>Cy left the arena</color>\n"
            "<color=#FF6B6BFF><b>Di</b> ate you</color>");
  feed->Clear();
  EXPECT_TRUE(feed->Lines().empty());
  EXPECT_EQ(Text(), "");
}

TEST_F(KillFeedTest, LinesFadeOutOnUnscaledTimeAndThenGo) {
  Time::SetTimeScale(0.0f);  // a frozen game still fades its feed
  const float gameTime = Time::GameTime();
  feed->Add("old", "FFFFFF");
  // This puts the two births one second apart, so "new" is still at full opacity while "old"
  // fades.
  Frames(FramesPerSecond);
  feed->Add("new", "00FF00");
  // Copied by value, because the line itself is gone before the last age check.
  const float bornOld = feed->Lines().front().Born;
  const auto ageOfOld = [&] { return Time::UnscaledTime() - bornOld; };

  // Full opacity up to 4.5 s, three quarters (0xBF) at 4.65 s, gone after 5.1 s.
  while (ageOfOld() < 4.5f - 0.5f / FramesPerSecond) Frames(1);
  // The waiting loops stop half a frame early, which lands on the frame nearest the wanted age
  // despite float rounding; 4.5 s is 270 frames.
  EXPECT_EQ(Lines(Text())[0], "<color=#FFFFFFFF>old</color>");
  while (ageOfOld() < 4.65f - 0.5f / FramesPerSecond) Frames(1);
  EXPECT_NEAR(ageOfOld(), 4.65f, 1e-3f);
  // The fade runs for 0.6 s from 4.5 s, so at 4.65 s a quarter is gone: 0.75 * 255 is about 191,
  // or BF.
  EXPECT_EQ(Lines(Text())[0], "<color=#FFFFFFBF>old</color>");
  EXPECT_EQ(Lines(Text())[1], "<color=#00FF00FF>new</color>");
  while (ageOfOld() <= 5.1f + 0.5f / FramesPerSecond) Frames(1);
  EXPECT_EQ(Text(), "<color=#00FF00FF>new</color>");
  EXPECT_EQ(Time::GameTime(), gameTime);

  // "new" is about 4.1 s old here, so five more seconds take it well past the 5.1 s limit.
  Frames(5 * FramesPerSecond);
  EXPECT_TRUE(feed->Lines().empty());
  EXPECT_EQ(Text(), "");
}

TEST_F(KillFeedTest, HangsBelowTheNamesFlushWithTheScores) {
  NamedBot("Ada", 1234);
  NamedBot("Bo", 56);
  // The columns are filled before the frame runs, so the feed is measured against a board that
  // already holds two rows.
  board->Refresh(director->Arena);
  Frames(1);

  const auto& boardRect = *board->GetGameObject().GetComponent<Engine::RectTransform>();
  // Goes through world space so that corners of different rectangles can be compared in the
  // board's own coordinates.
  const auto inBoard = [&](const Engine::RectTransform& rect, Engine::Vector2 local) {
    return boardRect.InverseTransformPoint(rect.TransformPoint(local));
  };
  const Engine::RectTransform& feedRect = *feed->GetGameObject().GetComponent<Engine::RectTransform>();
  const Engine::Rect own = feedRect.GetRect();
  const Engine::Vector2 topRight = inBoard(feedRect, {own.x + own.width, own.y + own.height});

  const Engine::RectTransform& names = board->nameColumn->GetRectTransform();
  const Engine::Rect nameRect = names.GetRect();
  // Y grows upwards, so the bottom of the text is the top of its rectangle minus the text height.
  const float namesBottom = inBoard(names, {0.0f, nameRect.y + nameRect.height}).y - board->nameColumn->PreferredHeight();
  const Engine::RectTransform& scores = board->scoreColumn->GetRectTransform();
  const float scoresRight = inBoard(scores, {scores.GetRect().x + board->scoreColumn->PreferredWidth(), 0.0f}).x;

  EXPECT_NEAR(topRight.y, namesBottom - 8.0f, Tolerance);
  EXPECT_NEAR(topRight.x, scoresRight, Tolerance);
  EXPECT_NEAR(own.width, 320.0f, Tolerance);
  EXPECT_NEAR(own.height, 90.0f, Tolerance);
}

}  // namespace
