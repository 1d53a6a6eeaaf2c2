/*
 * Puts a short text object under a snake and moves it each frame until its time ends or the snake
 * dies. Show copies the name plate's look, fills in the fields and places the bubble once;
 * LateUpdate then destroys the object or places it again.
 */
#include "Core/EmoteBubble.h"

#include "Gameplay/SnakeActor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"

namespace Core {

EmoteBubble* EmoteBubble::Show(Gameplay::SnakeActor* snake, const char* text) {
  if (!snake || !snake->NamePlate) return nullptr;
  const Engine::TextMesh& plate = *snake->NamePlate;
  Engine::GameObject* object = snake->GetScene().CreateObject("Emote", &snake->GetGameObject());
  auto* mesh = object->AddComponent<Engine::TextMesh>();
  mesh->SetText(text);
  mesh->Tint = Engine::Color::White();
  mesh->FontSize = plate.FontSize;
  mesh->CharacterSize = plate.CharacterSize * 1.1f;
  mesh->SortingLayer = plate.SortingLayer;
  mesh->SortingOrder = plate.SortingOrder + 1;
  object->GetTransform().SetLocalScale(plate.GetTransform().LossyScale());
  auto* bubble = object->AddComponent<EmoteBubble>();
  bubble->owner = snake;
  bubble->mesh = mesh;
  bubble->shownAt = Engine::Time::GameTime();
  bubble->until = bubble->shownAt + Lifetime;
  // Sets the position at once instead of leaving it to the first LateUpdate.
  bubble->Place();
  return bubble;
}

void EmoteBubble::LateUpdate() {
  if (!owner || owner->IsDead || Engine::Time::GameTime() >= until) {
    GetScene().Destroy(&GetGameObject());
    return;
  }
  Place();
}

void EmoteBubble::Place() {
  // Worked out from the bubble's age, not added per frame: 1.6 seconds give 0.25 * 1.6 = 0.4
  // units.
  const float rise = 0.25f * (Engine::Time::GameTime() - shownAt);
  GetTransform().SetPosition({owner->HeadPosition.x, owner->HeadPosition.y + 1.1f + 0.4f * owner->Scale + rise, -1.0f});
}

}  // namespace Core
