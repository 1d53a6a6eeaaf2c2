#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Gameplay {
class Arena;
class SnakeActor;
}  // namespace Gameplay

namespace UI {

// The top-six list of the HUD: rank, name and score columns, each one multi-line rich text in the
// snakes' own colours. The match director calls `Refresh` at the end of every frame; it sorts the
// arena and rewrites only the rows and columns that changed, so a quiet frame costs the sort alone.
// Whoever adds, removes or renames snakes calls `Invalidate` so that the next refresh rewrites all.
// The panel's rectangle has no size: its pivot is the list's top-right corner and the columns run
// leftwards from it (scores, a gap, names cut at `MaxNameWidth`, a gap, ranks).
class LeaderboardPanel : public Engine::Component {
 public:
  static constexpr int MaxRows = 6;
  static constexpr float MaxNameWidth = 140.0f;
  static constexpr float ColumnGap = 8.0f;

  // Builds the panel object "Leaderboard" under `parent`, its top-right corner on the parent's.
  static LeaderboardPanel* Build(Engine::RectTransform& parent, int fontSize = 18);

  void Awake() override;

  void Refresh(const Gameplay::Arena& arena);
  void Invalidate();

  // The name column's parent rectangle, which clips names longer than `MaxNameWidth`.
  Engine::RectTransform* NameViewport() const;

  Engine::Text* rankColumn = nullptr;
  Engine::Text* nameColumn = nullptr;
  Engine::Text* scoreColumn = nullptr;
  // Drawn under the columns and fitted around them.
  Engine::Image* background = nullptr;
  float backgroundPadding = 6.0f;

 private:
  void StoreRows(std::size_t rows, bool& identitiesChanged, bool& scoresChanged);
  void WriteRow(std::size_t row, const Gameplay::SnakeActor& snake, bool identitiesChanged, bool scoresChanged);
  void JoinColumn(Engine::Text& column, const std::array<std::string, MaxRows>& rows);
  void FitColumns();

  std::array<int, MaxRows> rowSnakeIds{};
  std::array<int, MaxRows> rowScores{};
  std::array<std::string, MaxRows> rankRows;
  std::array<std::string, MaxRows> nameRows;
  std::array<std::string, MaxRows> scoreRows;
  std::array<bool, MaxRows> rowDirty{};
  // Rows currently shown: min(snakes, MaxRows).
  std::size_t rowCount = MaxRows;
  std::string textBuilder;
  std::vector<const Gameplay::SnakeActor*> ranked;
};

}  // namespace UI
