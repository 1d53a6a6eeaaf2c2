/*
 * Builds interface objects from a few layers: Rect and Stretch place an object, ButtonBody and
 * Page add the behaviour, and the public button and popup functions add the visible contents. Each
 * function attaches components to an object under the given parent and returns the component a
 * caller is likely to adjust. Rect or Stretch adds the RectTransform, so it has to run before
 * KeepInSafeArea reads it.
 */
#include "Scenes/UiParts.h"

#include <cmath>

#include "Art/BasicShapes.h"
#include "UI/ScreenEdgeAnchor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Scenes::UiParts {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

// With both anchors on one point, SizeDelta is the full size. The pivot sits on the same point, so
// anchor (0, 1) with position (16, -16) puts the top-left corner 16 units in from the parent's
// top-left corner.
RectTransform* Rect(GameObject* object, Vector2 anchor, Vector2 position, Vector2 size) {
  auto* rect = object->AddComponent<RectTransform>();
  rect->SetAnchors(anchor, anchor);
  rect->Pivot = anchor;
  rect->AnchoredPosition = position;
  rect->SizeDelta = size;
  return rect;
}

// The anchors lie on opposite corners of the parent, so SizeDelta is the difference from the
// parent's size, and zero means an exact fit.
RectTransform* Stretch(GameObject* object) {
  auto* rect = object->AddComponent<RectTransform>();
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SizeDelta = {0, 0};
  return rect;
}

// The object must already have a RectTransform, placed by its anchors.
void KeepInSafeArea(GameObject* object) {
  auto* rect = object->GetComponent<RectTransform>();
  auto* edge = object->AddComponent<UI::ScreenEdgeAnchor>();
  // A middle anchor touches no edge and gives 0; otherwise the position is rounded to a whole
  // unit, so -16 stays -16 and 15.6 becomes 16.
  const auto offset = [](float anchor, float position) { return anchor == 0.5f ? 0 : static_cast<int>(std::lround(position)); };
  edge->edgeOffsetX = offset(rect->AnchorMin.x, rect->AnchoredPosition.x);
  edge->edgeOffsetY = offset(rect->AnchorMin.y, rect->AnchoredPosition.y);
  // The anchors may change only after both offsets are computed, since the old anchors decide
  // them.
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
}

Engine::Text* Label(GameObject* object, const std::string& text, int size, Engine::TextAnchor alignment, Color colour) {
  auto* label = object->AddComponent<Engine::Text>();
  label->SetText(text);
  label->FontSize = size;
  label->Alignment = alignment;
  label->Tint = colour;
  // Lets a press on the text reach the button behind it.
  label->RaycastTarget = false;
  auto* outline = object->AddComponent<Engine::Outline>();
  outline->EffectColor = {0.05f, 0.03f, 0.1f, 0.8f};
  outline->EffectDistance = {1.2f, -1.2f};
  return label;
}

namespace {

// A coloured button that sends `command` when pressed; its face is added by the callers below.
Engine::Button* ButtonBody(Engine::Scene& scene, GameObject* parent, const char* name, Vector2 anchor, Vector2 position,
                           Vector2 size, Color colour, const std::string& command, const Command& send) {
  GameObject* object = scene.CreateObject(name, parent);
  Rect(object, anchor, position, size);
  auto* image = object->AddComponent<Engine::Image>();
  image->SpriteSource = Art::BasicShapes::Get().White;
  image->Tint = colour;
  auto* button = object->AddComponent<Engine::Button>();
  button->TargetGraphic = image;
  // The listener keeps its own copies, because both parameters are references that may be gone by
  // the time of a click. An empty command adds no listener; a non-empty one needs a callable
  // `send`, as calling an empty std::function throws.
  if (!command.empty()) button->OnClick.AddListener([send, command] { send(command); });
  return button;
}

}  // namespace

Engine::Button* MakeButton(Engine::Scene& scene, GameObject* parent, const char* name, const std::string& text, Vector2 anchor,
                           Vector2 position, Vector2 size, Color colour, const std::string& command, const Command& send) {
  Engine::Button* button = ButtonBody(scene, parent, name, anchor, position, size, colour, command, send);
  GameObject* labelObject = scene.CreateObject("Label", &button->GetGameObject());
  Stretch(labelObject);
  // The font size is 42% of the height, truncated: a button 64 high gets 26.
  Label(labelObject, text, static_cast<int>(size.y * 0.42f), Engine::TextAnchor::MiddleCenter);
  return button;
}

Engine::Button* MakeIconButton(Engine::Scene& scene, GameObject* parent, const char* name, const Engine::Sprite* icon,
                               Vector2 anchor, Vector2 position, Vector2 size, Color colour, const std::string& command,
                               const Command& send) {
  Engine::Button* button = ButtonBody(scene, parent, name, anchor, position, size, colour, command, send);
  GameObject* iconObject = scene.CreateObject("Icon", &button->GetGameObject());
  // On a stretched rectangle a negative SizeDelta shrinks it. A 64-unit button gives -20.48, so
  // the icon's area is 43.52 wide with a margin of 10.24 on each side.
  Stretch(iconObject)->SizeDelta = size * -0.32f;
  auto* image = iconObject->AddComponent<Engine::Image>();
  image->SpriteSource = icon;
  image->PreserveAspect = true;
  image->Tint = Ink;
  image->RaycastTarget = false;
  return button;
}

Engine::CanvasGroup* Page(Engine::Scene& scene, GameObject* parent, const char* name) {
  GameObject* object = scene.CreateObject(name, parent);
  Stretch(object);
  return object->AddComponent<Engine::CanvasGroup>();
}

// Returns the page's group, not the card, so contents for the card have to find it among the
// popup's children by its name.
Engine::CanvasGroup* PopupPage(Engine::Scene& scene, GameObject* parent, const char* name, Vector2 cardPosition, Vector2 cardSize) {
  Engine::CanvasGroup* group = Page(scene, parent, name);
  GameObject* popup = &group->GetGameObject();
  GameObject* dim = scene.CreateObject("Dim", popup);
  Stretch(dim);
  auto* dimImage = dim->AddComponent<Engine::Image>();
  dimImage->SpriteSource = Art::BasicShapes::Get().White;
  dimImage->Tint = {0.03f, 0.02f, 0.08f, 0.6f};
  GameObject* card = scene.CreateObject("Card", popup);
  Rect(card, {0.5f, 0.5f}, cardPosition, cardSize);
  auto* cardImage = card->AddComponent<Engine::Image>();
  cardImage->SpriteSource = Art::BasicShapes::Get().White;
  cardImage->Tint = {0, 0, 0, 0.5f};
  return group;
}

}  // namespace Scenes::UiParts
