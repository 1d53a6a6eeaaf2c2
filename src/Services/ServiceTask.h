#pragma once

#include <memory>
#include <utility>

namespace Services {

// The awaitable result of a service start-up step. The service completes it on the main thread;
// the loading sequence polls `IsDone` once per frame, with its own time limit, and never blocks.
// Copies share one result. A default-constructed task never completes.
template <typename T>
class ServiceTask {
 public:
  ServiceTask() = default;

  static ServiceTask Pending() {
    ServiceTask task;
    task.state = std::make_shared<State>();
    return task;
  }
  static ServiceTask Completed(T value) {
    ServiceTask task = Pending();
    task.Complete(std::move(value));
    return task;
  }

  bool IsDone() const { return state && state->done; }
  // The value once done; a default value before.
  const T& Result() const {
    static const T none{};
    return IsDone() ? state->value : none;
  }
  void Complete(T value) const {
    if (!state || state->done) return;
    state->value = std::move(value);
    state->done = true;
  }

 private:
  struct State {
    bool done = false;
    T value{};
  };
  std::shared_ptr<State> state;
};

// A step that completes without a value.
struct Nothing {};

}  // namespace Services
