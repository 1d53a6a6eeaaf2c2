// Allowed: the core includes every lower layer and itself.
#include "Core/MatchDirector.h"
#include "Gameplay/Arena.h"
