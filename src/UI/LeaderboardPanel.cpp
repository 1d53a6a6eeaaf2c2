/*
 * Ranks the arena's snakes by score and shows the leaders in three text columns. `Refresh` sorts,
 * `StoreRows` compares each place with what it showed last time, `WriteRow` renews the cached
 * strings of changed places, and `JoinColumn` strings the cache together for the label.
 * `FitColumns` then lays the columns out from the measured text widths, so it has to run after the
 * texts are set. Rows are tracked by place, not by snake: two snakes swapping places count as two
 * changed identities.
 */
#include "UI/LeaderboardPanel.h"

#include <algorithm>

#include "Gameplay/Arena.h"
#include "Gameplay/SnakeActor.h"
#include "UI/NumberText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace UI {
namespace {

using Engine::RectTransform;
using Engine::Text;
using Gameplay::SnakeActor;

constexpr std::size_t RankedCapacity = 80;
constexpr std::size_t RowCapacity = 96;

// A zero-size rectangle on the point `anchor` of its parent, with its own pivot at `pivot`.
RectTransform& Anchored(Engine::GameObject& object, Engine::Vector2 anchor, Engine::Vector2 pivot) {
  // The object may already have a rectangle, as a column has had its text added by now; that one
  // is kept.
  auto* rect = object.GetComponent<RectTransform>();
  if (!rect) rect = object.AddComponent<RectTransform>();
  rect->SetAnchors(anchor, anchor);
  rect->Pivot = pivot;
  rect->SizeDelta = {0.0f, 0.0f};
  return *rect;
}

Text* MakeColumn(Engine::GameObject& parent, const char* name, Engine::Vector2 anchor, int fontSize) {
  Engine::GameObject* object = parent.GetScene().CreateObject(name, &parent);
  auto* text = object->AddComponent<Text>();
  // The pivot is the top-left corner, so a column's x offset is where its text begins;
  // `FitColumns` relies on this.
  Anchored(*object, anchor, {0.0f, 1.0f});
  text->FontSize = fontSize;
  text->Bold = true;
  text->Alignment = Engine::TextAnchor::UpperLeft;
  text->HorizontalOverflow = Engine::HorizontalWrapMode::Overflow;
  text->VerticalOverflow = Engine::VerticalWrapMode::Overflow;
  text->RichText = true;
  text->RaycastTarget = false;
  auto* shadow = object->AddComponent<Engine::Shadow>();
  shadow->EffectColor = {0.0f, 0.0f, 0.0f, 0.6f};
  return text;
}

// "<color=#RRGGBB>" + content + "</color>", then a line break unless it is the last row.
template <typename Content>
void WriteTagged(std::string& out, const std::string& hex, bool lastRow, Content&& content) {
  out.clear();
  out.append("<color=#").append(hex).append(">");
  content(out);
  out.append("</color>");
  if (!lastRow) out.push_back('\n');
}

}  // namespace

LeaderboardPanel* LeaderboardPanel::Build(RectTransform& parent, int fontSize) {
  Engine::GameObject* object = parent.GetScene().CreateObject("Leaderboard", &parent.GetGameObject());
  Anchored(*object, {1.0f, 1.0f}, {1.0f, 1.0f});
  auto* panel = object->AddComponent<LeaderboardPanel>();

  // Created ahead of the columns so that it is drawn beneath them.
  Engine::GameObject* backing = object->GetScene().CreateObject("Background", object);
  panel->background = backing->AddComponent<Engine::Image>();
  Anchored(*backing, {1.0f, 1.0f}, {1.0f, 1.0f});
  panel->background->Tint = {0.05f, 0.06f, 0.09f, 0.55f};
  panel->background->RaycastTarget = false;

  panel->rankColumn = MakeColumn(*object, "RankColumn", {1.0f, 1.0f}, fontSize);
  Engine::GameObject* viewport = object->GetScene().CreateObject("NameViewport", object);
  // The viewport's pivot and the name column's anchor both sit at the middle of the top edge,
  // which is why `FitColumns` works with half widths for these two.
  Anchored(*viewport, {1.0f, 1.0f}, {0.5f, 1.0f});
  viewport->AddComponent<Engine::RectMask>();
  panel->nameColumn = MakeColumn(*viewport, "NameColumn", {0.5f, 1.0f}, fontSize);
  panel->scoreColumn = MakeColumn(*object, "ScoreColumn", {1.0f, 1.0f}, fontSize);
  panel->FitColumns();
  return panel;
}

void LeaderboardPanel::Awake() {
  ranked.reserve(RankedCapacity);
  textBuilder.reserve(MaxRows * RowCapacity);
  for (auto* column : {&rankRows, &nameRows, &scoreRows}) {
    for (std::string& row : *column) row.reserve(RowCapacity);
  }
  Invalidate();
}

// An id of -1 matches no snake with a non-negative id, so the next `StoreRows` sees every place as
// newly taken and all the rows shown are rewritten.
void LeaderboardPanel::Invalidate() { rowSnakeIds.fill(-1); }

RectTransform* LeaderboardPanel::NameViewport() const {
  Engine::GameObject* parent = nameColumn ? nameColumn->GetGameObject().Parent() : nullptr;
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

void LeaderboardPanel::Refresh(const Gameplay::Arena& arena) {
  ranked.assign(arena.Snakes.begin(), arena.Snakes.end());
  // Insertion sort: stable, so equal scores keep the director's order, and in place.
  for (std::size_t i = 1; i < ranked.size(); ++i) {
    // Scores 5, 9, 7 become 9, 5, 7 and then 9, 7, 5. The strict comparison below stops at an
    // equal score, which keeps the sort stable.
    const SnakeActor* snake = ranked[i];
    std::size_t j = i;
    for (; j > 0 && ranked[j - 1]->Score < snake->Score; --j) ranked[j] = ranked[j - 1];
    ranked[j] = snake;
  }

  const std::size_t rows = std::min(ranked.size(), static_cast<std::size_t>(MaxRows));
  // A new row count changes which row is last, and the last row is cached without a line break.
  // Rewriting only the added row would join it to the one before, so all are invalidated.
  if (rows != rowCount) {
    rowCount = rows;
    Invalidate();
    if (rows == 0) {
      // An empty arena ranks nobody: leaving the old rows up would list snakes that are gone.
      for (Text* column : {rankColumn, nameColumn, scoreColumn}) {
        if (column) column->SetText("");
      }
      // With no text the height is 0, which also hides the background.
      FitColumns();
      return;
    }
  }
  // Reached while the arena stays empty: the columns were already cleared when the count first
  // dropped to 0.
  if (rows == 0) return;

  bool identitiesChanged = false;
  bool scoresChanged = false;
  StoreRows(rows, identitiesChanged, scoresChanged);
  if (!identitiesChanged && !scoresChanged) return;

  for (std::size_t i = 0; i < rows; ++i) {
    // Clean rows keep their cached strings, which `JoinColumn` still needs to build the whole
    // column.
    if (rowDirty[i]) WriteRow(i, *ranked[i], identitiesChanged, scoresChanged);
  }
  if (identitiesChanged) {
    if (rankColumn) JoinColumn(*rankColumn, rankRows);
    if (nameColumn) JoinColumn(*nameColumn, nameRows);
  }
  if (scoresChanged && scoreColumn) JoinColumn(*scoreColumn, scoreRows);
  FitColumns();
}

void LeaderboardPanel::StoreRows(std::size_t rows, bool& identitiesChanged, bool& scoresChanged) {
  for (std::size_t i = 0; i < rows; ++i) {
    const SnakeActor& snake = *ranked[i];
    rowDirty[i] = false;
    // Only id and score are compared. A new name or colour on the same snake goes unnoticed until
    // `Invalidate` is called.
    if (snake.Id == rowSnakeIds[i]) {
      if (snake.Score == rowScores[i]) continue;
      rowScores[i] = snake.Score;
      rowDirty[i] = true;
      scoresChanged = true;
    } else {
      rowSnakeIds[i] = snake.Id;
      rowScores[i] = snake.Score;
      rowDirty[i] = true;
      identitiesChanged = true;
      // A new snake brings its own colour, so its score has to be rewritten even if the number is
      // the same.
      scoresChanged = true;
    }
  }
}

// The two flags cover the whole list, not this row: a row whose score alone changed also has its
// rank and name rewritten when another row changed hands.
void LeaderboardPanel::WriteRow(std::size_t row, const SnakeActor& snake, bool identitiesChanged, bool scoresChanged) {
  const bool lastRow = row + 1 == rowCount;
  const std::string& hex = snake.LeaderboardColorHex;
  if (identitiesChanged) {
    WriteTagged(rankRows[row], hex, lastRow, [&](std::string& out) { AppendNumber(out, static_cast<int>(row) + 1); });
    WriteTagged(nameRows[row], hex, lastRow, [&](std::string& out) { out.append(snake.DisplayName); });
  }
  if (scoresChanged) {
    WriteTagged(scoreRows[row], hex, lastRow, [&](std::string& out) { AppendNumber(out, snake.Score); });
  }
}

void LeaderboardPanel::JoinColumn(Text& column, const std::array<std::string, MaxRows>& rows) {
  textBuilder.clear();
  for (std::size_t i = 0; i < rowCount; ++i) textBuilder.append(rows[i]);
  column.SetText(textBuilder);
}

// Works leftwards from the panel's right edge at x = 0. With scores 40 wide, names 200 and ranks
// 20, the names are cut to 140: scores begin at -40, the viewport is centred on -118 and spans
// -188 to -48, and ranks begin at -216.
void LeaderboardPanel::FitColumns() {
  RectTransform* viewport = NameViewport();
  if (!rankColumn || !nameColumn || !scoreColumn || !viewport) return;
  const float scoreWidth = scoreColumn->PreferredWidth();
  const float nameWidth = nameColumn->PreferredWidth();
  const float rankWidth = rankColumn->PreferredWidth();
  const float shownNameWidth = std::min(nameWidth, MaxNameWidth);
  const float height = nameColumn->PreferredHeight();

  RectTransform& score = scoreColumn->GetRectTransform();
  score.AnchoredPosition.x = -scoreWidth;
  score.SizeDelta = {scoreWidth, height};
  viewport->AnchoredPosition.x = -ColumnGap - scoreWidth - shownNameWidth / 2.0f;
  viewport->SizeDelta = {shownNameWidth, height};
  RectTransform& names = nameColumn->GetRectTransform();
  // Puts the start of the names on the viewport's left edge, so that a long name loses its end and
  // not its beginning.
  names.AnchoredPosition.x = -shownNameWidth / 2.0f;
  names.SizeDelta = {nameWidth, height};
  RectTransform& rank = rankColumn->GetRectTransform();
  rank.AnchoredPosition.x = -2.0f * ColumnGap - scoreWidth - shownNameWidth - rankWidth;
  rank.SizeDelta = {rankWidth, height};

  if (background) {
    const bool empty = height <= 0.0f;
    background->SetEnabled(!empty);
    RectTransform& backing = background->GetRectTransform();
    // The pivot is the top-right corner, so this moves it outwards by the padding; the size then
    // adds the padding twice. In the example above the backing is 228 wide, from 6 to -222.
    backing.AnchoredPosition = {backgroundPadding, backgroundPadding};
    backing.SizeDelta = {2.0f * ColumnGap + scoreWidth + shownNameWidth + rankWidth + 2.0f * backgroundPadding,
                         height + 2.0f * backgroundPadding};
  }
}

}  // namespace UI
