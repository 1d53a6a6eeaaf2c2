#pragma once

namespace Core {

// Keys of the values the game keeps in the settings store.
struct PlayerPrefsKeys {
  static constexpr const char* GamesPlayed = "__A_A_G_";
};

}  // namespace Core
