#include "Services/AnalyticsTracker.h"

#include "Core/Bootstrapper.h"
#include "Core/GameFlowController.h"
#include "Services/FirebaseService.h"
#include "UI/Controls/ControlScheme.h"
#include "UI/OrientationController.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

namespace Services {
namespace {

const char* StateName(Core::GameState state) {
  switch (state) {
    case Core::GameState::Menu: return "menu";
    case Core::GameState::Playing: return "playing";
    case Core::GameState::Dead: return "dead";
    case Core::GameState::Skins: return "skins";
    case Core::GameState::Settings: return "settings";
    case Core::GameState::Themes: return "themes";
  }
  return "menu";
}

bool InLoadingScene(const Engine::Component& component) {
  return component.GetScene().Name == Core::Bootstrapper::LoadingSceneName;
}

}  // namespace

void AnalyticsTracker::Ensure(Engine::Scene& scene) {
  if (scene.Find(ObjectName)) return;
  scene.CreateObject(ObjectName)->AddComponent<AnalyticsTracker>();
}

std::string AnalyticsTracker::CurrentScreen() {
  if (instance && InLoadingScene(*instance)) return "loading";
  return StateName(Core::GameFlowController::State());
}

void AnalyticsTracker::HookAllButtons() {
  if (!instance) return;
  instance->GetScene().ForEachObject([](Engine::GameObject& object) {
    Engine::Button* button = object.GetComponent<Engine::Button>();
    if (!button || instance->hooked.contains(button)) return;
    const Engine::GameObject* parent = object.Parent();
    instance->Hook(*button, parent ? parent->Name() + "/" + object.Name() : object.Name());
  });
}

void AnalyticsTracker::Hook(Engine::Button& button, const std::string& name) {
  hooked.insert(&button);
  button.OnClick.AddListener([name] { FirebaseService::LogButtonClick(name, CurrentScreen()); });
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
  hasState = false;
}

void AnalyticsTracker::Update() {
  if (InLoadingScene(*this)) return;
  const Core::GameState state = Core::GameFlowController::State();
  if (hasState && state == lastState) return;
  hasState = true;
  lastState = state;
  FirebaseService::LogScreenView(CurrentScreen());
}

void AnalyticsTracker::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace Services
