#pragma once

#include "Gameplay/GameState.h"

namespace Core {
class GameFlowController;
}

namespace Gameplay {

// The running session of the app: the page or match state, the player's live score and the score
// at the last death, and the counts of the current match. Everyone reads it through `Current`;
// only the flow controller writes it (the match director reports the player's score and death to the
// flow controller), so there is a single writer.
class MatchSession {
 public:
  static const MatchSession& Current() { return instance; }

  GameState State() const { return state; }
  // The player's score as of the director's last report: live while the player's snake lives,
  // its score at death afterwards.
  int LiveScore() const { return liveScore; }
  // The score at the last death; -1 before the first.
  int FinalScore() const { return finalScore; }
  // Seconds left of the death screen.
  float DeathScreenTimer() const { return deathScreenTimer; }
  bool OnlineMatch() const { return onlineMatch; }
  int RevivesUsed() const { return revivesUsed; }
  int MatchKills() const { return matchKills; }

 private:
  friend class Core::GameFlowController;

  static MatchSession& Writable() { return instance; }
  // Back to the start of a session.
  void Reset() { *this = MatchSession(); }

  static MatchSession instance;

  GameState state = GameState::Menu;
  int liveScore = 0;
  int finalScore = -1;
  float deathScreenTimer = 0.0f;
  bool onlineMatch = false;
  int revivesUsed = 0;
  int matchKills = 0;
};

}  // namespace Gameplay
