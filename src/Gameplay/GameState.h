#pragma once

namespace Gameplay {

// The one global page/state of the app.
enum class GameState { Menu = 0, Playing = 1, Dead = 2, Skins = 3, Settings = 4, Themes = 5 };

}  // namespace Gameplay
