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

namespace Core {
class MatchDirector;
}

namespace UI {
class ContinueOfferPanel;
class LeaderboardPanel;
class MessageToast;
class OrientationController;
namespace Controls {
class ControlSideToggle;
class SwipeSteering;
}  // namespace Controls
}  // namespace UI

namespace Scenes {

// Builds the interface of the main scene under one canvas: the main menu, the HUD and the two
// rewarded-offer popups (continue, big snake), with the object names the game looks them up by.
// Buttons send command strings through `SendCommand`.
struct InterfaceBuilder {
  Engine::Canvas* Canvas = nullptr;
  Engine::CanvasGroup* MenuPanel = nullptr;
  Engine::CanvasGroup* HudPanel = nullptr;
  Engine::InputField* PlayerNameField = nullptr;
  Engine::Text* ScoreLabel = nullptr;
  Engine::Text* LastScoreLabel = nullptr;
  UI::LeaderboardPanel* Leaderboard = nullptr;
  UI::MessageToast* Toast = nullptr;
  UI::ContinueOfferPanel* ContinuePopup = nullptr;
  UI::ContinueOfferPanel* BigSnakeOffer = nullptr;
  UI::OrientationController* Orientation = nullptr;
  Engine::GameObject* JoystickControls = nullptr;
  Engine::GameObject* SwipeControls = nullptr;
  UI::Controls::SwipeSteering* SwipeSteering = nullptr;
  UI::Controls::ControlSideToggle* SideToggle = nullptr;

  static InterfaceBuilder Build(Engine::Scene& scene, Core::MatchDirector& director,
                                const std::function<void(const std::string&)>& sendCommand);
};

}  // namespace Scenes
