#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {
class RectTransform;
class Text;
}  // namespace Engine

namespace UI {

class LeaderboardPanel;

// The last few arena events (kills, bots joining and leaving) as coloured lines under the
// leaderboard. Each line holds for `LineSeconds`, then fades out over `FadeSeconds`; only the
// newest `MaxLines` are kept. It runs on unscaled time so that it keeps fading while the game is
// frozen. The arena's living-room logic creates it once with `Create` and writes lines with `Add`.
class KillFeed : public Engine::Component {
 public:
  struct Line {
    std::string Text;  // may carry rich-text colour tags of its own
    std::string Hex;   // RRGGBB
    float Born = 0.0f;  // unscaled time
  };

  static constexpr int MaxLines = 3;
  static constexpr float LineSeconds = 4.5f;
  static constexpr float FadeSeconds = 0.6f;

  // A new feed hanging under `board`, styled after its name column; null without a board or one.
  static KillFeed* Create(LeaderboardPanel* board);

  void Awake() override;
  void LateUpdate() override;

  void Add(std::string_view text, std::string_view hex);
  void Clear();

  const std::vector<Line>& Lines() const { return lines; }
  Engine::Text* Label() const { return label; }

 private:
  void Rebuild();
  void PlaceUnderBoard();

  std::vector<Line> lines;
  std::string builder;
  LeaderboardPanel* board = nullptr;
  Engine::Text* label = nullptr;
  Engine::RectTransform* rect = nullptr;
};

}  // namespace UI
