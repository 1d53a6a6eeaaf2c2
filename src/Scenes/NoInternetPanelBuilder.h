#pragma once

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace UI {
class NoInternetPanel;
}

namespace Scenes {

// Builds the no-internet panel under the canvas, in front of everything: "NoInternetPanel", a
// dimmed full-screen root that takes every touch, with its card "Window" holding the title, the
// message and "RetryButton". It starts hidden; the panel shows itself when the device is offline.
UI::NoInternetPanel* BuildNoInternetPanel(Engine::Scene& scene, Engine::GameObject* root);

}  // namespace Scenes
