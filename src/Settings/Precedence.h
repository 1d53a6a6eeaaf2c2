#pragma once

#include <optional>

namespace Settings {

// The one order in which every configurable value is decided: the command-line flag, then the
// remote value, then the stored setting, then the built-in default. A layer without a value
// passes the decision to the next.
template <typename T>
T Resolve(const std::optional<T>& flag, const std::optional<T>& remote, const std::optional<T>& stored, const T& builtIn) {
  if (flag) return *flag;
  if (remote) return *remote;
  if (stored) return *stored;
  return builtIn;
}

}  // namespace Settings
