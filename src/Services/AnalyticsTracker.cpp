/*
 * Watches the app state once per frame and the clicks of the scene's buttons, and passes both to
 * FirebaseService. The static `instance` points to the tracker that started last, and the static
 * functions and button listeners work through it. Start takes over that pointer before hooking,
 * and OnDestroy gives it up.
 */
#include "Services/AnalyticsTracker.h"

#include "Services/FirebaseService.h"
#include "UI/Controls/ControlScheme.h"
#include "UI/OrientationController.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

namespace Services {
namespace {

std::string_view CurrentState() { return AnalyticsTracker::StateName ? AnalyticsTracker::StateName() : "menu"; }

bool InLoadingScene(const Engine::Component& component) {
  return component.GetScene().Name == AnalyticsTracker::LoadingSceneName;
}

}  // namespace

void AnalyticsTracker::Ensure(Engine::Scene& scene) {
  if (scene.Find(ObjectName)) return;
  scene.CreateObject(ObjectName)->AddComponent<AnalyticsTracker>();
}

std::string AnalyticsTracker::CurrentScreen() {
  if (instance && InLoadingScene(*instance)) return "loading";
  return std::string(CurrentState());
}

void AnalyticsTracker::HookAllButtons() {
  if (!instance) return;
  instance->GetScene().ForEachObject([](Engine::GameObject& object) {
    Engine::Button* button = object.GetComponent<Engine::Button>();
    // The set makes repeated calls harmless: a button already hooked gets no second listener.
    if (!button || instance->hooked.contains(button)) return;
    const Engine::GameObject* parent = object.Parent();
    // The parent's name tells apart buttons that share a name, as in "ThemesPage/CloseButton".
    instance->Hook(*button, parent ? parent->Name() + "/" + object.Name() : object.Name());
  });
}

void AnalyticsTracker::Hook(Engine::Button& button, const std::string& name) {
  hooked.insert(&button);
  // Captures the number and not `this`, so a listener that outlives its tracker never touches it.
  button.OnClick.AddListener([name, generation = generation] {
    if (instance && instance->generation == generation) FirebaseService::LogButtonClick(name, CurrentScreen());
  });
}

void AnalyticsTracker::SendUserProperties() {
  const bool joystick = UI::Controls::ControlScheme::Current() == UI::Controls::ControlScheme::Mode::Joystick;
  FirebaseService::SetUserProperty("control_scheme", joystick ? "joystick" : "swipe");
  FirebaseService::SetUserProperty("orientation", UI::OrientationController::PortraitChosen() ? "portrait" : "landscape");
  FirebaseService::SetUserProperty("music", Engine::PlayerPrefs::GetInt("music_enabled", 1) == 1 ? "on" : "off");
  FirebaseService::SetUserProperty("sound", Engine::PlayerPrefs::GetInt("sound_enabled", 1) == 1 ? "on" : "off");
}

void AnalyticsTracker::Start() {
  instance = this;
  HookAllButtons();
  SendUserProperties();
  // Makes the next Update outside the loading scene log the screen even when the state is
  // unchanged.
  hasState = false;
}

void AnalyticsTracker::Update() {
  if (InLoadingScene(*this)) return;
  const std::string_view state = CurrentState();
  if (hasState && state == lastState) return;
  hasState = true;
  // Stores a view, not a copy, so the text StateName returns must stay alive until the next
  // comparison.
  lastState = state;
  FirebaseService::LogScreenView(CurrentScreen());
}

void AnalyticsTracker::OnDestroy() {
  // A newer tracker may already have taken the pointer, and it must keep it.
  if (instance == this) instance = nullptr;
}

}  // namespace Services
