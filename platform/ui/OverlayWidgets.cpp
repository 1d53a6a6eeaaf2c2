/*
 * Assembles simple overlay screens from engine objects: a canvas root with a dark backdrop,
 * coloured boxes, labels and buttons. Box and Label each create a child object and position it
 * through Place, and TextButton combines a Box, a Button component and a Label. Callers get raw
 * pointers to what the scene and its objects created.
 */
#include "platform/ui/OverlayWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Platform::OverlayWidgets {
namespace {

// Both anchors are the same point, so size is the rectangle's own size and does not stretch with
// the parent. The pivot in the middle makes position refer to the rectangle's centre.
Engine::RectTransform* Place(Engine::GameObject* object, Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size) {
  auto* rect = object->AddComponent<Engine::RectTransform>();
  rect->SetAnchors(anchor, anchor);
  rect->Pivot = {0.5f, 0.5f};
  rect->AnchoredPosition = position;
  rect->SizeDelta = size;
  return rect;
}

}  // namespace

Engine::GameObject* Canvas(Engine::Scene& scene, const char* name, int sortingOrder) {
  Engine::GameObject* root = scene.CreateObject(name);
  // Switched off before any component is added and returned that way, so the caller can fill the
  // canvas first and must activate it to show it.
  root->SetActive(false);
  root->AddComponent<Engine::Canvas>()->SortingOrder = sortingOrder;
  auto* scaler = root->AddComponent<Engine::CanvasScaler>();
  scaler->ReferenceResolution = {600.0f, 600.0f};
  scaler->MatchWidthOrHeight = 1.0f;
  root->AddComponent<Engine::RectTransform>();
  Engine::GameObject* backdrop = scene.CreateObject("Backdrop", root);
  auto* stretch = backdrop->AddComponent<Engine::RectTransform>();
  // Anchors at opposite corners with no extra size make the backdrop cover the whole root.
  stretch->SetAnchors({0, 0}, {1, 1});
  stretch->SizeDelta = {0, 0};
  backdrop->AddComponent<Engine::Image>()->Tint = {0.0f, 0.0f, 0.0f, 0.6f};
  return root;
}

Engine::GameObject* Box(Engine::Scene& scene, Engine::GameObject* parent, const char* name, Engine::Vector2 anchor,
                        Engine::Vector2 position, Engine::Vector2 size, Engine::Color colour) {
  Engine::GameObject* object = scene.CreateObject(name, parent);
  Place(object, anchor, position, size);
  object->AddComponent<Engine::Image>()->Tint = colour;
  return object;
}

Engine::Text* Label(Engine::Scene& scene, Engine::GameObject* parent, const char* name, Engine::Vector2 anchor,
                    Engine::Vector2 position, Engine::Vector2 size, int fontSize, Engine::TextAnchor alignment, Engine::Color colour) {
  Engine::GameObject* object = scene.CreateObject(name, parent);
  Place(object, anchor, position, size);
  auto* text = object->AddComponent<Engine::Text>();
  text->FontSize = fontSize;
  text->Alignment = alignment;
  text->Tint = colour;
  // Markup in the text is shown as written. With RaycastTarget off, a label lying over a button
  // does not take the press meant for it.
  text->RichText = false;
  text->RaycastTarget = false;
  return text;
}

Engine::Button* TextButton(Engine::Scene& scene, Engine::GameObject* parent, const char* name, const std::string& text,
                           Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size, Engine::Color colour) {
  Engine::GameObject* object = Box(scene, parent, name, anchor, position, size, colour);
  auto* button = object->AddComponent<Engine::Button>();
  // The label fills the button, and its font size is 0.4 of the height, cut to a whole number: a
  // height of 56 gives 22. No press handler is attached here; that is left to the caller.
  Label(scene, object, "Label", {0.5f, 0.5f}, {0, 0}, size, static_cast<int>(size.y * 0.4f), Engine::TextAnchor::MiddleCenter)
      ->SetText(text);
  return button;
}

}  // namespace Platform::OverlayWidgets
