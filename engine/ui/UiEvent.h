#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

// A list of callbacks raised together, like a button's click. Listeners added while the event is
// being raised are called in the same pass; removing all of them stops the pass. Each listener is
// copied before it runs, so one that clears the list does not destroy itself mid-call.
template <typename... Args>
class UiEvent {
 public:
  void AddListener(std::function<void(Args...)> listener) { listeners.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners.clear(); }

  void Invoke(Args... args) const {
    for (std::size_t i = 0; i < listeners.size(); ++i) {
      const std::function<void(Args...)> listener = listeners[i];
      listener(args...);
    }
  }

 private:
  std::vector<std::function<void(Args...)>> listeners;
};

}  // namespace Engine
