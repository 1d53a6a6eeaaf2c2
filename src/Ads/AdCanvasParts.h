#pragma once

#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace Engine

namespace Ads {

// The few canvas pieces the advert stage and the consent form are built from: an overlay canvas
// above the game's interface, plain rectangles, captions and buttons.
namespace AdCanvasParts {

// A root canvas of its own, drawn above everything with a lower `sortingOrder`; 600 units on the
// screen's short side like the game's interface.
Engine::Canvas* OverlayCanvas(Engine::Scene& scene, const char* name, int sortingOrder);
// A rectangle anchored and pivoted at `anchor` of its parent.
Engine::RectTransform* Place(Engine::GameObject* object, Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size);
// The parent's whole rectangle.
Engine::RectTransform* Fill(Engine::GameObject* object);
Engine::Image* Box(Engine::Scene& scene, Engine::GameObject* parent, const char* name, Engine::Color colour);
Engine::Text* Caption(Engine::Scene& scene, Engine::GameObject* parent, const char* name, const std::string& text, int size,
                      Engine::TextAnchor alignment, Engine::Color colour = Engine::Color::White());
Engine::Button* TapButton(Engine::Scene& scene, Engine::GameObject* parent, const char* name, const std::string& text,
                          Engine::Color colour, std::function<void()> onClick);

}  // namespace AdCanvasParts
}  // namespace Ads
