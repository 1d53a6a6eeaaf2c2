/*
 * Defines the single session object that `Current` hands to readers.
 */
#include "Gameplay/MatchSession.h"

namespace Gameplay {

MatchSession MatchSession::instance;

}  // namespace Gameplay
