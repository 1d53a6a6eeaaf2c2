#pragma once

#include <string>

namespace Engine {
class RectTransform;
class Text;
}  // namespace Engine

namespace Gameplay {
class Arena;
}

namespace UI {

// The HUD's match labels: the live score, the kill count and the rank (normal matches), and on
// the menu the score of the last life with the best score under it. The flow controller owns one:
// `Create` makes the kills, rank and best-score labels after the scene's score and final-score
// labels, and the frame steps below run once a frame in the order they are declared. Each label is
// rewritten only when the value it shows changes.
class MatchLabels {
 public:
  static constexpr float LineSpacing = 26.0f;
  static constexpr float BestScoreOffsetY = -34.0f;
  static constexpr float RankRefreshSeconds = 0.25f;
  static constexpr float RankEdgeMargin = 20.0f;

  // `hudPanel` receives the kills and rank labels; the best-score label goes beside `finalScore`.
  void Create(Engine::Text& score, Engine::Text& finalScore, Engine::RectTransform& hudPanel);

  void UpdateScore(int currentScore);
  void PlaceKillsAndRank();
  // Shows the rank only outside online matches, recounted at most every `RankRefreshSeconds`.
  void UpdateRank(bool onlineMatch, const Gameplay::Arena& arena);
  void UpdateKills(int matchKills);
  // Also called by the main menu's column fit before it fits.
  void PlaceBestScoreLabel();
  // Writes and shows the final-score label when `finalScore` changed; true if it did, and the
  // caller then stores a new best score and calls `RefreshBestScoreLabel`.
  bool UpdateFinalScore(int finalScore);
  // Reads the stored best score; the label shows only once there is one.
  void RefreshBestScoreLabel();

  Engine::Text* scoreLabel = nullptr;
  Engine::Text* finalScoreLabel = nullptr;
  Engine::Text* killsLabel = nullptr;
  Engine::Text* rankLabel = nullptr;
  Engine::Text* bestScoreLabel = nullptr;

 private:
  void Write(Engine::Text& label, const char* prefix, int value);

  int shownScore = -1;
  int shownKills = -1;
  int shownFinalScore = -1;
  float nextRankUpdate = 0.0f;
  std::string builder;
};

}  // namespace UI
