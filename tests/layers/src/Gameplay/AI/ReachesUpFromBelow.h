// Breaks the layers on purpose, two folders down.
  #  include "Core/GameFlowController.h"
#include "Gameplay/Arena.h"
