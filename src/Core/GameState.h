#pragma once

#include "Gameplay/GameState.h"

namespace Core {

using Gameplay::GameState;

}  // namespace Core
