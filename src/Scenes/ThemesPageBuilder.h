#pragma once

#include "Scenes/UiParts.h"

namespace Engine {
class Camera;
class CanvasGroup;
class GameObject;
class Scene;
class SpriteRenderer;
}  // namespace Engine

namespace UI {
class ThemeSelectionScreen;
}

namespace Scenes {

// Builds the theme page under the canvas: its title, the window onto the arena with its frame and
// the four pieces that cover the screen around it, the grid the page fills with theme buttons, and
// the close button. The page's screen puts the saved theme on `arenaFloor` at once, and on a floor
// it lays under the preview stage, where the page's window looks. The page starts hidden; the
// flow controller fades it in.
struct ThemesPageBuilder {
  Engine::CanvasGroup* Panel = nullptr;
  UI::ThemeSelectionScreen* Screen = nullptr;

  static ThemesPageBuilder Build(Engine::Scene& scene, Engine::GameObject* root, Engine::SpriteRenderer* arenaFloor, Engine::Camera* camera,
                                 const UiParts::Command& send);
};

}  // namespace Scenes
