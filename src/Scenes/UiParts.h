#pragma once

#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Scene;
class Sprite;
class Text;
}  // namespace Engine

namespace Scenes::UiParts {

// The small pieces the interface's pages are built from, and their colours.
constexpr Engine::Color Accent{0.33f, 0.86f, 0.46f, 1.0f};
constexpr Engine::Color AccentDark{0.18f, 0.55f, 0.95f, 1.0f};
constexpr Engine::Color Panel{0.06f, 0.05f, 0.14f, 0.72f};
constexpr Engine::Color Ink{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Engine::Color InkSoft{1.0f, 1.0f, 1.0f, 0.75f};

using Command = std::function<void(const std::string&)>;

// A rectangle anchored and pivoted at `anchor`.
Engine::RectTransform* Rect(Engine::GameObject* object, Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size);
// A rectangle filling its parent.
Engine::RectTransform* Stretch(Engine::GameObject* object);
// Turns a rectangle placed against a screen edge by its anchors into one kept that far from the
// same edge of the safe area, so that a notch or rounded corner never covers it.
void KeepInSafeArea(Engine::GameObject* object);
// An outlined text that takes no touches.
Engine::Text* Label(Engine::GameObject* object, const std::string& text, int size, Engine::TextAnchor alignment, Engine::Color colour = Ink);
// A tinted button with a centred label; a non-empty `command` is sent on click.
Engine::Button* MakeButton(Engine::Scene& scene, Engine::GameObject* parent, const char* name, const std::string& text, Engine::Vector2 anchor,
                           Engine::Vector2 position, Engine::Vector2 size, Engine::Color colour, const std::string& command,
                           const Command& send);
// A square button showing a drawn symbol, inset from its edges, in the label colour.
Engine::Button* MakeIconButton(Engine::Scene& scene, Engine::GameObject* parent, const char* name, const Engine::Sprite* icon,
                               Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size, Engine::Color colour,
                               const std::string& command, const Command& send);
// A full-screen page with its fading group.
Engine::CanvasGroup* Page(Engine::Scene& scene, Engine::GameObject* parent, const char* name);
// A popup: a full-screen page with a "Dim" over the screen and a dark "Card" of `cardSize` centred
// `cardPosition` from the middle, which the popup's contents sit on.
Engine::CanvasGroup* PopupPage(Engine::Scene& scene, Engine::GameObject* parent, const char* name, Engine::Vector2 cardPosition,
                               Engine::Vector2 cardSize);

}  // namespace Scenes::UiParts
