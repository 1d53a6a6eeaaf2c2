#pragma once

#include <functional>

#include "Scenes/UiParts.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Scene;
}  // namespace Engine

namespace Gameplay {
class Arena;
}

namespace UI {
class SettingsScreen;
namespace Controls {
class ControlSideToggle;
}
}  // namespace UI

namespace Utilities {
class RenderQuality;
}

namespace Scenes {

// The way from the settings page to the consent form: whether the player may change their answer
// now, and opening the form. Either may be unset (no adverts).
struct PrivacyOptions {
  std::function<bool()> Required;
  std::function<void()> Show;
};

// Builds the settings page under the canvas: the steering cards (joystick, swipe, classic), the
// orientation cards, the music and sound switches, the picture-quality switch, the privacy-options
// button and the OK button, laid out by `SettingsPageLayout`, over the practice copies of the
// steering with their stick-side switch. The page starts hidden; the flow controller fades it in.
struct SettingsPageBuilder {
  Engine::CanvasGroup* Panel = nullptr;
  UI::SettingsScreen* Screen = nullptr;
  UI::Controls::ControlSideToggle* SideToggle = nullptr;

  // Four thin bars around the preview snake's stage, hidden until the page opens.
  static Engine::GameObject* BuildPreviewWalls(Engine::Scene& scene);
  // `previewWalls` frames the preview snake's stage; the practice steering steers `arena`'s preview
  // snake; `quality` is the scene's quality switch (may be null).
  static SettingsPageBuilder Build(Engine::Scene& scene, Engine::GameObject* root, Engine::GameObject* previewWalls, Gameplay::Arena& arena,
                                   Utilities::RenderQuality* quality, const PrivacyOptions& privacy, const UiParts::Command& send);
};

}  // namespace Scenes
