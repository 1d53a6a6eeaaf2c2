#pragma once

#include <functional>
#include <string>

namespace Engine {
class Button;
class Canvas;
class CanvasGroup;
class GameObject;
class InputField;
class Scene;
class Text;
}  // namespace Engine

namespace UI {
class ContinueOfferPanel;
}

namespace Scenes {

// Builds the interface of the main scene under one canvas: the main menu, the HUD and the
// continue popup, with the object names the game looks them up by. Buttons send command strings
// through `SendCommand`.
struct InterfaceBuilder {
  Engine::Canvas* Canvas = nullptr;
  Engine::CanvasGroup* MenuPanel = nullptr;
  Engine::CanvasGroup* HudPanel = nullptr;
  Engine::InputField* PlayerNameField = nullptr;
  Engine::Text* ScoreLabel = nullptr;
  Engine::Text* LastScoreLabel = nullptr;
  Engine::GameObject* LeaderboardArea = nullptr;
  Engine::GameObject* MinimapArea = nullptr;
  Engine::GameObject* ToastArea = nullptr;
  UI::ContinueOfferPanel* ContinuePopup = nullptr;

  static InterfaceBuilder Build(Engine::Scene& scene, const std::function<void(const std::string&)>& sendCommand);
};

}  // namespace Scenes
