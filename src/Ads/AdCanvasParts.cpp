/*
 * Builds canvas objects in layers: Box and Caption each create a child that Fill stretches over
 * its parent, and TapButton is a Box carrying a Button, with a Caption inside. A caller that wants
 * a smaller rectangle calls Place afterwards, which reuses the RectTransform that Fill added. The
 * functions keep no state of their own.
 */
#include "Ads/AdCanvasParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Ads::AdCanvasParts {

Engine::Canvas* OverlayCanvas(Engine::Scene& scene, const char* name, int sortingOrder) {
  Engine::GameObject* root = scene.CreateObject(name);
  auto* canvas = root->AddComponent<Engine::Canvas>();
  canvas->SortingOrder = sortingOrder;
  auto* scaler = root->AddComponent<Engine::CanvasScaler>();
  scaler->ReferenceResolution = {600.0f, 600.0f};
  scaler->MatchWidthOrHeight = 1.0f;
  root->AddComponent<Engine::RectTransform>();
  return canvas;
}

// Both anchors meet at one point, so `size` is the object's real size and not an addition to the
// parent's. The pivot is that same point: with anchor {1, 1} and position {-16, -16} the object's
// own top right corner lies 16 units in from the parent's.
Engine::RectTransform* Place(Engine::GameObject* object, Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size) {
  auto* rect = object->GetComponent<Engine::RectTransform>();
  if (!rect) rect = object->AddComponent<Engine::RectTransform>();
  rect->SetAnchors(anchor, anchor);
  rect->Pivot = anchor;
  rect->AnchoredPosition = position;
  rect->SizeDelta = size;
  return rect;
}

Engine::RectTransform* Fill(Engine::GameObject* object) {
  auto* rect = object->GetComponent<Engine::RectTransform>();
  if (!rect) rect = object->AddComponent<Engine::RectTransform>();
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SizeDelta = {0, 0};
  return rect;
}

Engine::Image* Box(Engine::Scene& scene, Engine::GameObject* parent, const char* name, Engine::Color colour) {
  Engine::GameObject* object = scene.CreateObject(name, parent);
  Fill(object);
  auto* image = object->AddComponent<Engine::Image>();
  image->Tint = colour;
  return image;
}

Engine::Text* Caption(Engine::Scene& scene, Engine::GameObject* parent, const char* name, const std::string& text, int size,
                      Engine::TextAnchor alignment, Engine::Color colour) {
  Engine::GameObject* object = scene.CreateObject(name, parent);
  Fill(object);
  auto* caption = object->AddComponent<Engine::Text>();
  caption->SetText(text);
  caption->FontSize = size;
  caption->Alignment = alignment;
  caption->Tint = colour;
  // The text covers its whole parent, so as a touch target it would take the taps meant for a
  // button beneath it.
  caption->RaycastTarget = false;
  return caption;
}

Engine::Button* TapButton(Engine::Scene& scene, Engine::GameObject* parent, const char* name, const std::string& text,
                          Engine::Color colour, std::function<void()> onClick) {
  Engine::Image* image = Box(scene, parent, name, colour);
  auto* button = image->GetGameObject().AddComponent<Engine::Button>();
  button->TargetGraphic = image;
  button->OnClick.AddListener(std::move(onClick));
  // AdStageView::Build looks this child up by the name "Label" to write banner texts, so the two
  // must change together.
  Caption(scene, &image->GetGameObject(), "Label", text, 20, Engine::TextAnchor::MiddleCenter)->Bold = true;
  return button;
}

}  // namespace Ads::AdCanvasParts
