#pragma once

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace Ads {

// Runs one call into the ad or consent SDK: a throw becomes a warning ("[Ads] <what> failed: ...")
// and a false result, never an exception to the game.
template <typename Call>
bool SdkCall(const char* what, Call&& call, std::string* message = nullptr) {
  std::string error;
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown error";
  }
  Engine::Log::Warning(std::string("[Ads] ") + what + " failed: " + error);
  if (message) *message = error;
  return false;
}

}  // namespace Ads
