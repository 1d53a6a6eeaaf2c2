#pragma once

#include "Scenes/MainScene.h"
#include "Scenes/UiParts.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Scene;
}  // namespace Engine

namespace UI {
class ThemeSelectionScreen;
}

namespace Scenes {

// Builds the theme page under the canvas: its title, the window onto the arena with its frame and
// the four pieces that cover the screen around it, the grid the page fills with theme buttons, and
// the close button. The page's screen puts the saved theme on the arena's floor at once, and on a
// floor it lays under the preview stage, where the page's window looks; the arena's wall and the
// ground outside it take the theme's colours. The page starts hidden; the flow controller fades it in.
struct ThemesPageBuilder {
  Engine::CanvasGroup* Panel = nullptr;
  UI::ThemeSelectionScreen* Screen = nullptr;

  static ThemesPageBuilder Build(Engine::Scene& scene, Engine::GameObject* root, const MainScene& arena, const UiParts::Command& send);
};

}  // namespace Scenes
