#pragma once

#include <functional>
#include <memory>

#include "Core/Bootstrapper.h"

namespace Engine {
class Runtime;
class Scene;
}  // namespace Engine

namespace Scenes {

// The scene the app starts in: the generated logo (a coiled snake of body segments under the
// title), the progress bar, the status line and the version, and the `Bootstrapper` that runs the
// loading sequence over them.
struct LoadingScene {
  Core::Bootstrapper* Bootstrapper = nullptr;

  static LoadingScene Build(Engine::Scene& scene);
};

// A scene built into its own Scene object when the load starts (building takes one frame), held
// back until activation, then handed to the runtime to replace the running scene after the frame.
class BuiltSceneLoad : public Core::SceneLoad {
 public:
  using Builder = std::function<void(Engine::Scene& scene)>;
  BuiltSceneLoad(Engine::Runtime& runtime, const std::string& name, const Builder& build);

  float Progress() const override { return scene ? 0.9f : 1.0f; }
  void AllowActivation() override;

 private:
  Engine::Runtime& runtime;
  std::unique_ptr<Engine::Scene> scene;
};

}  // namespace Scenes
