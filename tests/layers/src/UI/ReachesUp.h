// Breaks the layers on purpose: the include check must find this file.
#include "Core/MatchDirector.h"
