/*
 * Covers how the leaderboard turns the arena's snakes into three parallel text columns for rank,
 * name and score. The tests add bots, change their scores and call Refresh directly instead of
 * running frames, then compare the column texts. Refresh keeps track of what it last wrote and
 * skips columns whose rows have not changed, so Invalidate is needed when something else, such as
 * a display name, has changed. The last test measures the layout, which is built from the right
 * edge towards the left.
 */
#include "UI/LeaderboardPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "engine/ui/RectMask.h"

namespace {

using UI::LeaderboardPanel;

constexpr float Tolerance = 1e-3f;

class LeaderboardPanelTest : public HudFixture {
 protected:
  LeaderboardPanelTest() { board = LeaderboardPanel::Build(*panel); }

  void Refresh() { board->Refresh(director->Arena); }
  // Tags are stripped so that rows compare by content alone. An empty column would come back as
  // one empty string, not as an empty list.
  std::vector<std::string> Names() const { return Lines(Plain(board->nameColumn->GetText())); }
  std::vector<std::string> Scores() const { return Lines(Plain(board->scoreColumn->GetText())); }

  LeaderboardPanel* board = nullptr;
};

TEST_F(LeaderboardPanelTest, WritesEachColumnInTheSnakesColours) {
  NamedBot("Ada", 30, "FF0000");
  NamedBot("Bo", 90, "00FF00");
  Refresh();
  // Ada was added first but has the lower score, so Bo leads. Each row carries its snake's colour
  // in each of the three columns.
  EXPECT_EQ(board->rankColumn->GetText(), "<color=#00FF00>1</color>\n<color=#FF0000>2</color>");
  EXPECT_EQ(board->nameColumn->GetText(), "<color=#00FF00>Bo</color>\n<color=#FF0000>Ada</color>");
  EXPECT_EQ(board->scoreColumn->GetText(), "<color=#00FF00>90</color>\n<color=#FF0000>30</color>");
}

TEST_F(LeaderboardPanelTest, SortsByScoreAndKeepsTheArenaOrderOnTies) {
  NamedBot("First", 50);
  NamedBot("Second", 50);
  Gameplay::SnakeActor* third = NamedBot("Third", 20);
  Refresh();
  EXPECT_EQ(Names(), (std::vector<std::string>{"First", "Second", "Third"}));

  third->Score = 50;  // level is not enough to pass
  Refresh();
  EXPECT_EQ(Names(), (std::vector<std::string>{"First", "Second", "Third"}));

  third->Score = 51;
  Refresh();
  // At 51 Third passes both, and First still stands ahead of Second because their tie is
  // unchanged.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Third", "First", "Second"}));
  EXPECT_EQ(Scores(), (std::vector<std::string>{"51", "50", "50"}));
}

TEST_F(LeaderboardPanelTest, ShowsTheTopSixOnlyWithNoBreakAfterTheLastRow) {
  for (int i = 0; i < 4; ++i) NamedBot("Bot" + std::to_string(i), 10 * (i + 1));
  Refresh();
  for (const Engine::Text* column : {board->rankColumn, board->nameColumn, board->scoreColumn}) {
    // Four rows need three breaks; a trailing one would add an empty line.
    EXPECT_EQ(std::count(column->GetText().begin(), column->GetText().end(), '\n'), 3);
    EXPECT_NE(column->GetText().back(), '\n');
  }

  Gameplay::SnakeActor* player = NamedBot("Me", 5);
  for (int i = 4; i < 8; ++i) NamedBot("Bot" + std::to_string(i), 10 * (i + 1));
  Refresh();
  // Nine snakes now score from 5 to 80. The sixth row is Bot2 with 30, which leaves out Bot1, Bot0
  // and Me.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Bot7", "Bot6", "Bot5", "Bot4", "Bot3", "Bot2"}));
  EXPECT_EQ(Lines(Plain(board->rankColumn->GetText())), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));

  // The player climbing into the top six takes a row like anyone else.
  player->Score = 75;
  Refresh();
  // 75 falls between Bot7's 80 and Bot6's 70, so the rows below move down and Bot2 drops out.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Bot7", "Me", "Bot6", "Bot5", "Bot4", "Bot3"}));
}

TEST_F(LeaderboardPanelTest, RewritesOnlyTheColumnsWhoseRowsChanged) {
  Gameplay::SnakeActor* leader = NamedBot("Leader", 100);
  NamedBot("Runner", 60);
  Refresh();

  // A new name without an invalidation is not picked up: identities did not change, so the name
  // column is left alone while the score column follows the score.
  leader->DisplayName = "Renamed";
  leader->Score = 120;
  Refresh();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Leader", "Runner"}));
  EXPECT_EQ(Scores(), (std::vector<std::string>{"120", "60"}));

  // A quiet frame touches nothing, not even a column someone else overwrote.
  board->scoreColumn->SetText("untouched");
  Refresh();
  // The marker text survives because neither the order nor a score has changed since the last
  // refresh.
  EXPECT_EQ(board->scoreColumn->GetText(), "untouched");

  // Forces the next Refresh to write the columns again, which picks up the new name and also
  // replaces the marker in the score column.
  board->Invalidate();
  Refresh();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Renamed", "Runner"}));
  EXPECT_EQ(Scores(), (std::vector<std::string>{"120", "60"}));

  // A newcomer entering the list rewrites all three columns.
  board->rankColumn->SetText("stale");
  // 80 lands between 120 and 60, so Runner moves to the third row and the ranks need a new line.
  NamedBot("Newcomer", 80);
  Refresh();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Renamed", "Newcomer", "Runner"}));
  EXPECT_EQ(Lines(Plain(board->rankColumn->GetText())), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(LeaderboardPanelTest, EmptyArenaClearsTheList) {
  Gameplay::SnakeActor* only = NamedBot("Only", 10);
  Refresh();
  ASSERT_EQ(Names(), (std::vector<std::string>{"Only"}));
  director->RemoveBot(only);
  Refresh();
  for (const Engine::Text* column : {board->rankColumn, board->nameColumn, board->scoreColumn}) {
    // The raw text is compared here, so leftover colour tags would fail the check too.
    EXPECT_EQ(column->GetText(), "");
  }
}

TEST_F(LeaderboardPanelTest, ColumnsRunLeftwardsWithGapsAndLongNamesAreCut) {
  struct Case {
    std::string Name;
    bool Cut;
  } cases[] = {{"Short", false}, {"AVeryLongNameIndeedForTheBoard", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Makes the columns be written afresh for this case, whatever the previous one left behind.
    board->Invalidate();
    Gameplay::SnakeActor* bot = NamedBot(c.Name, 4321);
    Refresh();
    const float nameWidth = board->nameColumn->PreferredWidth();
    // Confirms that the sample name really falls on the intended side of the limit before the
    // layout checks rely on it.
    ASSERT_EQ(nameWidth > LeaderboardPanel::MaxNameWidth, c.Cut);
    const float shown = std::min(nameWidth, LeaderboardPanel::MaxNameWidth);

    // Left and right edges in the board's space, whose origin is its top-right corner.
    const Engine::RectTransform& boardRect = *board->GetGameObject().GetComponent<Engine::RectTransform>();
    // The width is passed in because a text column is measured by its text and the viewport by its
    // rectangle.
    const auto edges = [&](const Engine::RectTransform& rect, float width) {
      const Engine::Vector2 left = boardRect.InverseTransformPoint(rect.TransformPoint({rect.GetRect().x, 0.0f}));
      return std::pair{left.x, left.x + width};
    };
    const Engine::RectTransform& viewport = *board->NameViewport();
    const auto [scoreLeft, scoreRight] = edges(board->scoreColumn->GetRectTransform(), board->scoreColumn->PreferredWidth());
    const auto [viewLeft, viewRight] = edges(viewport, viewport.GetRect().width);
    const auto [nameLeft, nameRight] = edges(board->nameColumn->GetRectTransform(), nameWidth);
    const auto [rankLeft, rankRight] = edges(board->rankColumn->GetRectTransform(), board->rankColumn->PreferredWidth());

    EXPECT_NEAR(scoreRight, 0.0f, Tolerance);
    // Each column ends one gap to the left of the next. With a score 40 units wide, the viewport
    // ends at -40 - ColumnGap, and the rank ends one gap before the viewport's left edge.
    EXPECT_NEAR(viewRight, scoreLeft - LeaderboardPanel::ColumnGap, Tolerance);
    EXPECT_NEAR(viewRight - viewLeft, shown, Tolerance);
    EXPECT_NEAR(nameLeft, viewLeft, Tolerance);
    // The text of a long name keeps its full width and runs past the viewport, whose mask does the
    // cutting.
    EXPECT_EQ(nameRight > viewRight + Tolerance, c.Cut);
    EXPECT_NEAR(rankRight, viewLeft - LeaderboardPanel::ColumnGap, Tolerance);
    EXPECT_NE(viewport.GetGameObject().GetComponent<Engine::RectMask>(), nullptr);
    // Leaves the arena without this bot, so the next case again measures a single row.
    director->RemoveBot(bot);
  }
}

}  // namespace
