#pragma once

#include <functional>
#include <memory>

#include "engine/backend/Backend.h"
#include "engine/core/Scene.h"

namespace Engine {

// Runs frames of one scene on a backend. One frame, in this order:
//   1. the backend reports input and the frame time; the clocks advance; work posted to the
//      MainThreadQueue runs;
//   2. Start for components that have not started yet;
//   3. Update for every active component;
//   4. routines whose wait is over resume;
//   5. LateUpdate for every active component;
//   6. objects destroyed during the frame are freed;
//   7. the backend presents the scene; input of the frame is retired; a scene handed to
//      ReplaceSceneAfterFrame takes over, with the objects the old scene keeps across the change.
// While the window is minimised (`WindowState`) a frame only takes the backend's events: the
// clocks stand still and no component runs.
class Runtime {
 public:
  explicit Runtime(std::unique_ptr<Backend> backend);
  ~Runtime();

  Scene& GetScene() { return *scene; }
  Backend& GetBackend() { return *backend; }
  // Replaces the running scene with a new, empty one and returns it.
  Scene& ResetScene();
  // Makes `next` the running scene once the current frame has ended (the old scene, with its
  // routines, is freed then, never inside its own frame).
  void ReplaceSceneAfterFrame(std::unique_ptr<Scene> next) { pendingScene = std::move(next); }

  void Frame();
  // Runs frames until `keepRunning` says no or the backend asks to quit.
  void Run(const std::function<bool()>& keepRunning);

 private:
  std::unique_ptr<Backend> backend;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<Scene> pendingScene;
};

}  // namespace Engine
