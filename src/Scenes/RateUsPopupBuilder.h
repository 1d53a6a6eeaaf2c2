#pragma once

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace UI {
class MessageToast;
class RateUsPanel;
}  // namespace UI

namespace Scenes {

// Builds the rate-us popup "RateUsPopup" under the canvas `root`, just below the toast so that a
// toast shows over it: a dim over the screen, the "Card" with a title, a wobbling star, a
// motivation line and the rate, later and never buttons. It starts hidden.
UI::RateUsPanel* BuildRateUsPopup(Engine::Scene& scene, Engine::GameObject& root, UI::MessageToast* toast);

}  // namespace Scenes
