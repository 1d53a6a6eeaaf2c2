/*
 * Builds the object tree of one snake and links its parts. The root carries the `SnakeActor`;
 * under it hang the head, which holds the eye group, and the name plate. The finished parts are
 * then stored on the actor and the head, which use these pointers instead of searching the tree.
 */
#include "Gameplay/SnakeTemplate.h"

#include "Gameplay/SnakeActor.h"
#include "Gameplay/SnakeHead.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace Gameplay {
namespace {

// Eye and pupil placement in head units (the head group is scaled to the body width).
constexpr float EyeForward = 0.16f;
// Sideways distance from the head's centre line: the left eye and pupil use it as it is, the right
// ones negated.
constexpr float EyeSide = 0.22f;
constexpr float EyeSize = 0.34f;
constexpr float PupilForward = 0.22f;
constexpr float PupilSize = 0.17f;

// The object is made even without a sprite, so the caller gets a transform in either case. For a
// pupil the position given here becomes its rest position, which `SnakeHead::UpdatePupils` caches
// on its first call and turns around the head centre.
Engine::Transform* AddSprite(Engine::Scene& scene, Engine::GameObject* parent, const char* name, const Engine::Sprite* sprite,
                             Engine::Vector3 at, float size, int order, int layer) {
  Engine::GameObject* object = scene.CreateObject(name, parent);
  object->GetTransform().SetLocalPosition(at);
  object->GetTransform().SetLocalScale({size, size, size});
  if (sprite) object->AddComponent<Engine::SpriteRenderer>(sprite, Engine::Color::White(), order)->SortingLayer = layer;
  return &object->GetTransform();
}

}  // namespace

SnakeActor* SnakeTemplate::Clone(Engine::Scene& scene, const Arena* arena) const {
  Engine::GameObject* root = scene.CreateObject("Snake");
  auto* snake = root->AddComponent<SnakeActor>();
  snake->arena = arena;
  snake->segmentPool = SegmentPool;

  Engine::GameObject* headObject = scene.CreateObject("Head", root);
  if (HeadSprite) headObject->AddComponent<Engine::SpriteRenderer>(HeadSprite, Engine::Color::White(), HeadSortingOrder)->SortingLayer = SortingLayer;
  auto* head = headObject->AddComponent<SnakeHead>();
  // Eating and pellet flights do nothing while the owner is null. `SnakeHead::Awake` does not read
  // it, so linking after the component is added is fine.
  head->owner = snake;
  head->headTransform = &headObject->GetTransform();

  Engine::GameObject* eyes = scene.CreateObject("Eyes", headObject);
  // The orders stack the face: head 29500, eyes 29501, pupils 29502, all above the body segments,
  // which start at 29000 and count down.
  AddSprite(scene, eyes, "EyeL", EyeSprite, {EyeForward, EyeSide, 0}, EyeSize, HeadSortingOrder + 1, SortingLayer);
  AddSprite(scene, eyes, "EyeR", EyeSprite, {EyeForward, -EyeSide, 0}, EyeSize, HeadSortingOrder + 1, SortingLayer);
  head->leftPupil = AddSprite(scene, eyes, "PupilL", PupilSprite, {PupilForward, EyeSide, 0}, PupilSize, HeadSortingOrder + 2, SortingLayer);
  head->rightPupil = AddSprite(scene, eyes, "PupilR", PupilSprite, {PupilForward, -EyeSide, 0}, PupilSize, HeadSortingOrder + 2, SortingLayer);

  // Hung from the root and not the head, so the scaling of the head group does not resize the
  // text.
  Engine::GameObject* plate = scene.CreateObject("NamePlate", root);
  auto* text = plate->AddComponent<Engine::TextMesh>();
  text->SortingOrder = NamePlateSortingOrder;
  text->SortingLayer = SortingLayer;
  text->FontSize = 32;
  text->CharacterSize = 0.015f;

  snake->head = head;
  snake->eyes = eyes;
  snake->NamePlate = text;
  return snake;
}

}  // namespace Gameplay
