/*
 * Builds the two touch steerings, a virtual joystick and a swipe area, each on its own full-canvas
 * layer under a parent the caller chooses. The joystick gets the steering intent it writes to,
 * plus a stick and a boost button; the swipe area gets the arena, an arrow sprite and a relay that
 * delivers its touches. `AddSideToggle` comes last, because it links a button to the boost button
 * of a finished joystick. The caller names the layers, so the same code can serve more than one
 * set of controls.
 */
#include "Scenes/SteeringControlsBuilder.h"

#include "Art/BasicShapes.h"
#include "Gameplay/Arena.h"
#include "Scenes/UiParts.h"
#include "UI/Controls/ControlSideToggle.h"
#include "UI/Controls/PointerRelay.h"
#include "UI/Controls/SwipeSteering.h"
#include "UI/Controls/VirtualJoystick.h"
#include "UI/FullScreenRect.h"
#include "UI/ScreenEdgeAnchor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Scenes {
namespace {

using namespace UiParts;
using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;

// Makes a tinted round part, centred on its parent. Raycasts are left as the image has them, which
// the boost button relies on to be pressed.
Engine::Image* Disc(Engine::Scene& scene, GameObject* parent, const char* name, Vector2 size, Color colour) {
  GameObject* object = scene.CreateObject(name, parent);
  Rect(object, {0.5f, 0.5f}, {0, 0}, size);
  auto* image = object->AddComponent<Engine::Image>();
  image->SpriteSource = Art::BasicShapes::Get().Segment;
  image->Tint = colour;
  return image;
}

// A full-canvas layer that takes the touches nothing in front of it takes.
GameObject* TouchLayer(Engine::Scene& scene, GameObject* parent, const char* name) {
  GameObject* layer = scene.CreateObject(name, parent);
  Stretch(layer);
  layer->AddComponent<UI::FullScreenRect>();
  return layer;
}

// Adds the boost button as a child of the joystick's layer, so it appears and disappears with the
// stick. Capturing the joystick by reference holds up because the relay sits on that child and
// goes when the joystick's object goes.
void AddBoostButton(Engine::Scene& scene, UI::Controls::VirtualJoystick& joystick) {
  Engine::Image* button = Disc(scene, &joystick.GetGameObject(), "BoostButton", {110, 110}, {1, 1, 1, 0.18f});
  GameObject* label = scene.CreateObject("Label", &button->GetGameObject());
  Stretch(label);
  Label(label, "BOOST", 20, Engine::TextAnchor::MiddleCenter, InkSoft);
  auto* anchor = button->GetGameObject().AddComponent<UI::ScreenEdgeAnchor>();
  anchor->edgeOffsetX = -UI::Controls::ControlSideToggle::EdgeOffset;
  anchor->edgeOffsetY = SteeringControlsBuilder::BoostButtonHeight;
  auto* relay = button->GetGameObject().AddComponent<UI::Controls::PointerRelay>();
  relay->Down = [&joystick](int, Vector2) { joystick.OnBoostDown(); };
  relay->Up = [&joystick](int, Vector2) { joystick.OnBoostUp(); };
}

}  // namespace

// Keeps a pointer to `steering`, which must outlive the joystick. The knob is made after the base
// so that it is drawn on top of it.
UI::Controls::VirtualJoystick* SteeringControlsBuilder::BuildJoystick(Engine::Scene& scene, GameObject* parent, const char* name,
                                                                      Gameplay::SteeringIntent& steering) {
  GameObject* layer = TouchLayer(scene, parent, name);
  auto* joystick = layer->AddComponent<UI::Controls::VirtualJoystick>();
  joystick->steering = &steering;
  joystick->stickBase = &Disc(scene, layer, "StickBase", {200, 200}, {1, 1, 1, 0.18f})->GetRectTransform();
  joystick->stickKnob = &Disc(scene, layer, "StickKnob", {80, 80}, {1, 1, 1, 0.55f})->GetRectTransform();
  AddBoostButton(scene, *joystick);
  return joystick;
}

UI::Controls::SwipeSteering* SteeringControlsBuilder::BuildSwipeArea(Engine::Scene& scene, GameObject* parent, const char* name,
                                                                     const char* arrowName, Gameplay::Arena& arena) {
  GameObject* area = TouchLayer(scene, parent, name);
  // Fully transparent, but it gives the layer a graphic that touches can hit.
  area->AddComponent<Engine::Image>()->Tint = {0, 0, 0, 0};
  auto* relay = area->AddComponent<UI::Controls::PointerRelay>();
  // Made without a parent because it is a sprite in the world, not a canvas part. Deactivating the
  // touch area therefore does not hide it by itself.
  GameObject* arrow = scene.CreateObject(arrowName);
  auto* arrowSprite = arrow->AddComponent<Engine::SpriteRenderer>(Art::BasicShapes::Get().Glow, Color{1, 1, 1, 0.6f}, 31500);
  arrowSprite->SortingLayer = 1;
  auto* steering = area->AddComponent<UI::Controls::SwipeSteering>();
  steering->arena = &arena;
  steering->directionArrow = arrow;
  // Starts listening once the arena and the arrow are set, so no touch arrives before them.
  steering->Listen(*relay);
  return steering;
}

UI::Controls::ControlSideToggle* SteeringControlsBuilder::AddSideToggle(GameObject& object, UI::Controls::VirtualJoystick& joystick) {
  auto* toggle = object.AddComponent<UI::Controls::ControlSideToggle>();
  if (GameObject* icon = object.FindChild("Icon")) toggle->icon = icon->GetComponent<Engine::RectTransform>();
  // Finds the button by the name `AddBoostButton` gives it, so `joystick` must come from
  // `BuildJoystick` and the two names must stay the same. The icon, by contrast, is optional.
  toggle->boostArea = joystick.GetGameObject().Find("BoostButton")->GetComponent<UI::ScreenEdgeAnchor>();
  return toggle;
}

}  // namespace Scenes
