#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Core/GameFlowController.h"
#include "Core/MatchDirector.h"
#include "Gameplay/PelletField.h"
#include "Gameplay/SnakeActor.h"
#include "Gameplay/SnakeSegmentPool.h"
#include "ProcessState.h"
#include "SnakePlacement.h"
#include "Scenes/MainScene.h"
#include "UI/Controls/VirtualJoystick.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/FontMetrics.h"
#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

// The real main scene on the headless runtime (1280 x 720, 60 frames a second), seeded, with an
// in-memory settings store and every process-wide value back at its start-up state. `Frames`
// steps the runtime; the first frame starts the components and sows the field food. The arena
// starts without bots; a test that wants the population sets the director's bot counts first.
class ArenaFixture : public ::testing::Test {
 protected:
  ArenaFixture() : ArenaFixture(Scenes::MainScene::Options{}) {}

  explicit ArenaFixture(Scenes::MainScene::Options options) {
    ResetProcessState();
    runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::HeadlessBackend>());
    arena = Scenes::MainScene::Build(runtime->GetScene(), options);
    director = arena.Director;
    // An empty arena unless a test asks for the bot population.
    director->Tunables.OnlineBotCount = director->Tunables.OfflineBotCount = 0;
  }

  ~ArenaFixture() override {
    runtime.reset();
    ResetProcessState();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime->Frame();
  }

  // A brainless bot placed and initialised like a spawned one, already in the arena. The scene is
  // started first when it has not run a frame yet, so the start-up population keeps the bot.
  Gameplay::SnakeActor* AddBot(Engine::Vector2 at, float heading, int score) {
    if (Engine::Time::FrameCount() == 0) Frames(1);
    return AddBrainlessBot(*director, at, heading, score);
  }

  // Moves the camera (and so the view box, while there is no player) over a point.
  void LookAt(Engine::Vector2 at) {
    arena.Camera->GetTransform().SetPosition({at.x, at.y, -10.0f});
    director->UpdateVisibleBounds();
  }

  std::unique_ptr<Engine::Runtime> runtime;
  Scenes::MainScene arena;
  Core::MatchDirector* director = nullptr;
};
