#pragma once

#include "Core/MatchDirector.h"
#include "Gameplay/SnakeActor.h"
#include "engine/core/Vector.h"

// Moves a snake, body and boxes, so that its head is exactly at `at`.
inline void Place(Gameplay::SnakeActor* snake, Engine::Vector2 at) {
  snake->Translate(at.x - snake->HeadPosition.x, at.y - snake->HeadPosition.y);
  snake->HeadPosition = at;
}

// A brainless bot, placed and initialised like a spawned one, already in the arena: it runs straight
// along `heading` from `at`.
inline Gameplay::SnakeActor* AddBrainlessBot(Core::MatchDirector& director, Engine::Vector2 at, float heading, int score) {
  Gameplay::SnakeActor* snake = director.CloneSnake();
  snake->HeadPosition = at;
  snake->Heading = snake->TargetHeading = heading;
  snake->Score = score;
  snake->Initialize();
  director.AddSnake(snake);
  return snake;
}

// Gives a snake `score` and the size that goes with it (snakes eat the field food they cross, so
// tests that depend on exact sizes set them back).
inline void SetScore(Gameplay::SnakeActor* snake, int score) {
  snake->Score = score;
  snake->RecalculateSize();
}
