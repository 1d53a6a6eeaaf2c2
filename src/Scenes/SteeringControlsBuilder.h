#pragma once

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Gameplay {
class Arena;
struct SteeringIntent;
}  // namespace Gameplay

namespace UI::Controls {
class ControlSideToggle;
class SwipeSteering;
class VirtualJoystick;
}  // namespace UI::Controls

namespace Scenes {

// The touch steering's scene objects, built the same way for the match's HUD and for the settings
// page's practice copies that steer the preview snake.
struct SteeringControlsBuilder {
  // Canvas units from the bottom of the safe area to the boost button's centre, clear of the minimap.
  static constexpr int BoostButtonHeight = 260;

  // The floating stick over the whole canvas, writing `steering`, with a "BoostButton" held to
  // boost on the side away from the stick.
  static UI::Controls::VirtualJoystick* BuildJoystick(Engine::Scene& scene, Engine::GameObject* parent, const char* name,
                                                      Gameplay::SteeringIntent& steering);
  // A full-canvas touch area whose swipe steering steers the arena's player (or the preview snake on
  // the settings page), with its direction arrow in the world.
  static UI::Controls::SwipeSteering* BuildSwipeArea(Engine::Scene& scene, Engine::GameObject* parent, const char* name,
                                                     const char* arrowName, Gameplay::Arena& arena);
  // The side toggle moving `joystick`'s boost button, on `object` (its "Icon" child pops).
  static UI::Controls::ControlSideToggle* AddSideToggle(Engine::GameObject& object, UI::Controls::VirtualJoystick& joystick);
};

}  // namespace Scenes
