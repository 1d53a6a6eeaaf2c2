#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Core/GameFlowController.h"
#include "Core/MatchDirector.h"
#include "Gameplay/SnakeActor.h"
#include "ProcessState.h"
#include "Scenes/GameScene.h"
#include "UI/Controls/VirtualJoystick.h"
#include "UI/OrientationController.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/FontMetrics.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The whole playable scene (arena, interface, flow controller) on the headless runtime, seeded,
// with an in-memory settings store and every process-wide value back at its start-up state. The
// arena holds `bots` bots in both modes. `Click` taps a UI object by its scene path the way a
// finger would, so a click reaches only what the event system would let it reach.
class GameSceneFixture : public ::testing::Test {
 protected:
  explicit GameSceneFixture(Engine::HeadlessBackend::Options screen = {}, int bots = 8) {
    ResetProcessState();
    Engine::Screen::Set(screen.Width, screen.Height, screen.Dpi, screen.SafeArea);
    runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::HeadlessBackend>(screen));
    game = Scenes::GameScene::Build(runtime->GetScene());
    flow = game.Flow;
    director = game.Arena.Director;
    director->Tunables.OnlineBotCount = director->Tunables.OfflineBotCount = bots;
    flow->Quit = [this] { ++quitRequests; };
  }

  ~GameSceneFixture() override {
    runtime.reset();
    ResetProcessState();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime->Frame();
  }

  // Frames for `seconds` of unscaled time at the backend's fixed frame time.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  Engine::GameObject& Object(const std::string& path) const {
    Engine::GameObject* object = runtime->GetScene().Find(path);
    if (!object) ADD_FAILURE() << "no scene object " << path;
    return *object;
  }

  Engine::RectTransform& RectOf(const std::string& path) const { return *Object(path).GetComponent<Engine::RectTransform>(); }

  std::string TextOf(const std::string& path) const {
    const auto* text = Object(path).GetComponent<Engine::Text>();
    return text ? text->GetText() : std::string();
  }

  // The centre of a UI object in screen pixels.
  Engine::Vector2 ScreenCentre(const std::string& path) const {
    const auto corners = RectOf(path).WorldCorners();
    return game.Interface.Canvas->CanvasToScreen((corners[0] + corners[2]) * 0.5f);
  }

  // A tap (down one frame, up the next) on the object's centre.
  void Click(const std::string& path, int pointerId = 0) {
    const Engine::Vector2 at = ScreenCentre(path);
    Engine::Input::PointerDown(pointerId, at);
    runtime->Frame();
    Engine::Input::PointerUp(pointerId, at);
    runtime->Frame();
  }

  void PressBack() {
    Engine::Input::PressBack();
    runtime->Frame();
  }

  static Core::GameState State() { return Core::GameFlowController::State(); }

  std::unique_ptr<Engine::Runtime> runtime;
  Scenes::GameScene game;
  Core::GameFlowController* flow = nullptr;
  Core::MatchDirector* director = nullptr;
  int quitRequests = 0;
};
