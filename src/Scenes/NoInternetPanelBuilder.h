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
// full-screen root with its "Dim" that takes every touch and its "Card" holding the title, the
// message and "RetryButton"; the popup fitting scales and places the card. It starts hidden; the panel shows itself when the device is offline.
UI::NoInternetPanel* BuildNoInternetPanel(Engine::Scene& scene, Engine::GameObject* root);

}  // namespace Scenes
