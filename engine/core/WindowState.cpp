/*
 * Keeps the minimised and focused flags and calls the subscribed listeners through Raise when one
 * of them really changes; setting the same value again is silent.
 */
#include "engine/core/WindowState.h"

#include <algorithm>

namespace Engine {

void WindowState::SetMinimised(bool value) {
  if (minimised == value) return;
  minimised = value;
  Raise();
}

void WindowState::SetFocused(bool value) {
  if (focused == value) return;
  focused = value;
  Raise();
}

int WindowState::Subscribe(std::function<void()> listener) {
  // Reset leaves nextToken alone, so a stale token cannot remove a listener added later.
  const int token = nextToken++;
  listeners.emplace_back(token, std::move(listener));
  return token;
}

void WindowState::Unsubscribe(int token) {
  std::erase_if(listeners, [token](const auto& entry) { return entry.first == token; });
}

void WindowState::Raise() {
  // A listener may unsubscribe itself or others: call from a copy, and only those still listed.
  const auto calling = listeners;
  // A listener added during this round is not in the copy and waits for the next change.
  for (const auto& [token, listener] : calling) {
    const bool listed = std::any_of(listeners.begin(), listeners.end(), [token](const auto& entry) { return entry.first == token; });
    if (listed) listener();
  }
}

void WindowState::Reset() {
  minimised = false;
  focused = true;
  listeners.clear();
}

}  // namespace Engine
