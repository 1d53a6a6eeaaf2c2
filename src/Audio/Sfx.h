#pragma once

namespace Audio {

// The game's sound effects.
enum class Sfx { Eat = 0, Boost = 1, Kill = 2, Death = 3, Click = 4, Revive = 5 };

}  // namespace Audio
