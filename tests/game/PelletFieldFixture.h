/*
 * Builds a scene with an empty pellet field and resets the random state, time, screen, session and
 * view box first, so each test starts alike. Helpers then add snakes and pellets without running a
 * match. The view box is static on the snake class, which is why it is set before the field is
 * created and put back on destruction.
 */
#pragma once

#include <gtest/gtest.h>

#include "Core/GameFlowController.h"
#include "Gameplay/PelletField.h"
#include "Gameplay/SnakeActor.h"
#include "Gameplay/SnakeHead.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

// A bare scene holding only a pellet field (not yet sown) with seeded randomness, a fresh clock and
// the start-up view box; snakes are bare actors with a head and no template.
class PelletFieldFixture : public ::testing::Test {
 protected:
  // A box of -1000..1000 contains the whole arena, so nothing counts as off screen until a test
  // narrows it.
  static constexpr float WideView = 1000.0f;

  PelletFieldFixture() {
    Engine::Random::InitState(20240611);
    Engine::Time::Reset();
    Engine::Screen::Set(1280, 720, 96.0f);
    Core::GameFlowController::ResetSession();
    SetViewBox(-WideView, -WideView, WideView, WideView);
    // The function is handed over as the factory that the field uses to make its pellet views.
    field = scene.CreateObject("PelletField")->AddComponent<Gameplay::PelletField>(&PelletView);
  }

  // The static box outlives the fixture, so a narrowed one would leak into the next test.
  ~PelletFieldFixture() override { SetViewBox(-WideView, -WideView, WideView, WideView); }

  static Engine::SpriteRenderer* PelletView(Engine::Scene& owner) {
    return owner.CreateObject("Pellet")->AddComponent<Engine::SpriteRenderer>();
  }

  static void SetViewBox(float minX, float minY, float maxX, float maxY) {
    Gameplay::SnakeActor::ViewMinX = minX;
    Gameplay::SnakeActor::ViewMinY = minY;
    Gameplay::SnakeActor::ViewMaxX = maxX;
    Gameplay::SnakeActor::ViewMaxY = maxY;
  }

  // Actor and head share one object and point at each other. The size is recalculated last, once
  // the score is set.
  Gameplay::SnakeActor* AddSnake(Engine::Vector2 headPosition, int score, bool isPlayer) {
    Engine::GameObject* object = scene.CreateObject("Snake");
    auto* snake = object->AddComponent<Gameplay::SnakeActor>();
    auto* head = object->AddComponent<Gameplay::SnakeHead>();
    head->owner = snake;
    snake->head = head;
    snake->HeadPosition = headPosition;
    snake->Score = score;
    snake->IsPlayer = isPlayer;
    snake->RecalculateSize();
    return snake;
  }

  // The new pellet is found as the last one in its cell, so this depends on placement appending.
  // Pass coordinates in 1..99: placement clamps to that range, and 0.5 would land in cell 1 while
  // this looks in cell 0.
  Gameplay::Pellet* Place(Engine::Vector2 at, Gameplay::Pellet::PelletKind kind = Gameplay::Pellet::PelletKind::Field) {
    field->PlacePellet(at.x, at.y, nullptr, kind, Engine::Color::White());
    const auto& cell = field->Cell(static_cast<int>(at.x), static_cast<int>(at.y));
    return cell.back();
  }

  Engine::Scene scene;
  Gameplay::PelletField* field = nullptr;
};
