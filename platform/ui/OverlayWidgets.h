#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {
class Button;
class GameObject;
class Scene;
class Text;
}  // namespace Engine

namespace Platform {

// The few canvas pieces the platform's own screens (system dialogs, the game service's screens)
// are made of. They draw over the game on their own canvas, like the phone's windows over an app.
namespace OverlayWidgets {

// A root canvas above the game's, 600 units on the short side, with a dimmed backdrop that takes
// every touch; inactive until shown.
Engine::GameObject* Canvas(Engine::Scene& scene, const char* name, int sortingOrder);
// A plain rectangle placed by its centre's anchor point, position and size.
Engine::GameObject* Box(Engine::Scene& scene, Engine::GameObject* parent, const char* name, Engine::Vector2 anchor,
                        Engine::Vector2 position, Engine::Vector2 size, Engine::Color colour);
Engine::Text* Label(Engine::Scene& scene, Engine::GameObject* parent, const char* name, Engine::Vector2 anchor,
                    Engine::Vector2 position, Engine::Vector2 size, int fontSize, Engine::TextAnchor alignment,
                    Engine::Color colour = Engine::Color::White());
Engine::Button* TextButton(Engine::Scene& scene, Engine::GameObject* parent, const char* name, const std::string& text,
                           Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size, Engine::Color colour);

}  // namespace OverlayWidgets
}  // namespace Platform
