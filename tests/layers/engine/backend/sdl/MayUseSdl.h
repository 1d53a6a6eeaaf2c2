// Allowed: SDL inside its backend.
#include <SDL.h>
#include "engine/core/Vector.h"
