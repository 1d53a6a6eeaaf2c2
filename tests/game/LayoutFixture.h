#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Core/GameFlowController.h"
#include "UI/OrientationController.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// A headless runtime with one scaled canvas (its scaler driven by an orientation controller) and
// an event system, an in-memory settings store, and the orientation controller's app hooks cleared
// before and after. `Screen` changes the emulated device between frames.
class LayoutFixture : public ::testing::Test {
 protected:
  LayoutFixture() {
    Engine::Time::Reset();
    Engine::Random::InitState(11);
    Engine::Input::Reset();
    Engine::PlayerPrefs::UseInMemory();
    Core::GameFlowController::ResetSession();
    ClearHooks();
    runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::HeadlessBackend>());
    Engine::Scene& scene = runtime->GetScene();
    Engine::GameObject* canvasObject = scene.CreateObject("Canvas");
    canvas = canvasObject->AddComponent<Engine::Canvas>();
    scaler = canvasObject->AddComponent<Engine::CanvasScaler>();
    scene.CreateObject("EventSystem")->AddComponent<Engine::EventSystem>();
  }

  ~LayoutFixture() override {
    runtime.reset();
    ClearHooks();
    Engine::Input::Reset();
    Engine::Screen::Set(1280, 720, 96.0f);
  }

  static void ClearHooks() {
    UI::OrientationController::RequestWindowSize = nullptr;
    UI::OrientationController::BannerSpaceSource = nullptr;
    UI::OrientationController::LogSettingChange = nullptr;
  }

  static void Screen(int width, int height, Engine::Rect safe = {}, float dpi = 160.0f) {
    Engine::Screen::Set(width, height, dpi, safe);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime->Frame();
  }

  // A centre-anchored rectangle of `size` at `at`, under `parent` (the canvas by default).
  Engine::RectTransform* AddRect(const std::string& name, Engine::Vector2 size, Engine::Vector2 at = {},
                                 Engine::GameObject* parent = nullptr) {
    Engine::GameObject* object = runtime->GetScene().CreateObject(name, parent ? parent : &canvas->GetGameObject());
    auto* rect = object->GetComponent<Engine::RectTransform>();
    if (!rect) rect = object->AddComponent<Engine::RectTransform>();
    rect->SizeDelta = size;
    rect->AnchoredPosition = at;
    return rect;
  }

  std::unique_ptr<Engine::Runtime> runtime;
  Engine::Canvas* canvas = nullptr;
  Engine::CanvasScaler* scaler = nullptr;
};
