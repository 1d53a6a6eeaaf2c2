#pragma once

#include "Scenes/UiParts.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Scene;
}  // namespace Engine

namespace UI {
class SettingsScreen;
}

namespace Utilities {
class RenderQuality;
}

namespace Scenes {

// Builds the settings page under the canvas: the steering cards (joystick, swipe, classic), the
// orientation cards, the music and sound switches, the picture-quality switch and the OK button,
// laid out by `SettingsPageLayout`. The page starts hidden; the flow controller fades it in.
struct SettingsPageBuilder {
  Engine::CanvasGroup* Panel = nullptr;
  UI::SettingsScreen* Screen = nullptr;

  // `previewWalls` frames the preview snake's stage; `quality` is the scene's quality switch (may
  // be null).
  // Four thin bars around the preview snake's stage, hidden until the page opens.
  static Engine::GameObject* BuildPreviewWalls(Engine::Scene& scene);
  static SettingsPageBuilder Build(Engine::Scene& scene, Engine::GameObject* root, Engine::GameObject* previewWalls,
                                   Utilities::RenderQuality* quality, const UiParts::Command& send);
};

}  // namespace Scenes
