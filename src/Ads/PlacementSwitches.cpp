/*
 * Answers whether a named switch is on, from remote JSON text cached between reads. On triggers
 * Refresh, which can return early twice: when the last read is under a second old, and when the
 * text is unchanged.
 */
#include "Ads/PlacementSwitches.h"

#include <nlohmann/json.hpp>

#include "Services/FirebaseService.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Ads {

// Both strings and the names are kept as pointers, so they have to outlive the object, as literals
// do. Names past MaxSwitches are dropped.
PlacementSwitches::PlacementSwitches(const char* key, const char* warning, std::initializer_list<const char*> list)
    : remoteKey(key), invalidWarning(warning) {
  for (const char* name : list)
    if (count < MaxSwitches) names[static_cast<std::size_t>(count++)] = name;
  values.fill(true);
}

void PlacementSwitches::Reset() {
  values.fill(true);
  lastText.clear();
  // Ten seconds in the past, so the next read passes the one-second check even at time zero.
  lastReadAt = -10.0f;
}

bool PlacementSwitches::On(int index) {
  Refresh();
  return index >= 0 && index < count && values[static_cast<std::size_t>(index)];
}

void PlacementSwitches::Refresh() {
  const float now = Engine::Time::UnscaledTime();
  if (now - lastReadAt < 1.0f) return;
  lastReadAt = now;
  std::string text = Services::FirebaseService::GetString(remoteKey, "");
  if (text == lastText) return;
  lastText = std::move(text);
  // Starting again from the defaults turns a switch back on when its member has gone from the new
  // text.
  values.fill(true);
  if (lastText.empty()) return;
  try {
    const nlohmann::json object = nlohmann::json::parse(lastText);
    if (!object.is_object()) throw std::invalid_argument("not a JSON object");
    for (int i = 0; i < count; ++i) {
      const auto found = object.find(names[static_cast<std::size_t>(i)]);
      if (found != object.end() && found->is_boolean()) values[static_cast<std::size_t>(i)] = found->get<bool>();
    }
  } catch (const std::exception& e) {
    values.fill(true);
    Engine::Log::Warning(std::string(invalidWarning) + e.what());
  }
}

}  // namespace Ads
