#pragma once

#include "Scenes/UiParts.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Scene;
}  // namespace Engine

namespace Core {
class MatchDirector;
}

namespace UI {
class SkinSelectionScreen;
}

namespace Scenes {

// Builds the skin page under the canvas and links it with the director, whose bots read its flag
// chance. The page starts hidden; the flow controller fades it in.
struct SkinsPageBuilder {
  Engine::CanvasGroup* Panel = nullptr;
  UI::SkinSelectionScreen* Screen = nullptr;

  static SkinsPageBuilder Build(Engine::Scene& scene, Engine::GameObject* root, Core::MatchDirector& director, const UiParts::Command& send);
};

}  // namespace Scenes
