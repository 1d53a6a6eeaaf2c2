// Breaks the layers on purpose: the engine reaching into the game.
#include "Gameplay/SnakeActor.h"
#include "engine/core/Vector.h"
