#pragma once

#include "Core/GameState.h"

namespace Core {

// The app's state machine. Everyone reads `State`; only `SetState` writes it. `CurrentScore` is
// the player's live score and `FinalScore` the score at the last death (-1 before the first).
class GameFlowController {
 public:
  static GameState State() { return state; }
  static void SetState(GameState next) { state = next; }

  static inline int CurrentScore = 0;
  static inline int FinalScore = -1;

  // Back to the start-up values (a new game session, and tests).
  static void ResetStatics() {
    state = GameState::Menu;
    CurrentScore = 0;
    FinalScore = -1;
  }

 private:
  static inline GameState state = GameState::Menu;
};

}  // namespace Core
