#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/core/Component.h"

namespace Engine {
class Button;
class Scene;
}  // namespace Engine

namespace Services {

// Gives analytics a view of the app without any screen or button logging anything itself: a
// screen view whenever the app state changes, a click for every button of the scene, and the four
// user properties (control scheme, orientation, music, sound). Each scene carries one, on an object
// named "Analytics": its start is the scene-loaded notice (hook the buttons, send the properties,
// log the current screen again), and buttons created after it are not tracked. The app state comes
// from `StateName`, which the flow controller sets: the lower-case name of its current state.
class AnalyticsTracker : public Engine::Component {
 public:
  static constexpr const char* ObjectName = "Analytics";
  static constexpr const char* LoadingSceneName = "Loading";

  // The current app state's screen name ("menu", "playing", ...); "menu" while unset.
  static inline std::function<std::string_view()> StateName;

  // Adds the tracker to `scene` unless it has one.
  static void Ensure(Engine::Scene& scene);
  // "loading" in the loading scene, else the current state's name.
  static std::string CurrentScreen();
  // Hooks every not yet hooked button of the tracker's scene; nothing without a tracker.
  static void HookAllButtons();
  static void SendUserProperties();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline AnalyticsTracker* instance = nullptr;
  static inline int lastGeneration = 0;

  void Hook(Engine::Button& button, const std::string& name);

  std::unordered_set<const Engine::Button*> hooked;
  // Tells this tracker's listeners from those an earlier scene's tracker left on the buttons
  // kept across the scene change: only the current tracker's listeners log.
  int generation = ++lastGeneration;
  bool hasState = false;
  std::string_view lastState;
};

}  // namespace Services
