#include "Scenes/MainScene.h"

#include "Art/BasicShapes.h"
#include "Core/ArenaBounds.h"
#include "Core/MatchDirector.h"
#include "Gameplay/AntennaRenderer.h"
#include "Gameplay/PelletField.h"
#include "Gameplay/SnakeSegment.h"
#include "Gameplay/SnakeSegmentPool.h"
#include "Gameplay/SnakeTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace Scenes {
namespace {

constexpr int PelletSortingOrder = 100;
constexpr int BodySortingLayer = 1;

}  // namespace

MainScene MainScene::Build(Engine::Scene& scene, Options options) {
  const Art::BasicShapes& shapes = Art::BasicShapes::Get();
  MainScene built;

  Engine::GameObject* cameraObject = scene.CreateObject("Main Camera");
  built.Camera = cameraObject->AddComponent<Engine::Camera>();
  built.Camera->OrthographicSize = options.CameraHalfHeight;
  cameraObject->GetTransform().SetPosition({Core::ArenaBounds::Center.x, Core::ArenaBounds::Center.y, -10.0f});

  const Engine::Sprite* segmentSprite = shapes.Segment;
  auto segmentFactory = [segmentSprite](Engine::Scene& s) {
    Engine::GameObject* object = s.CreateObject("s");
    auto* segment = object->AddComponent<Gameplay::SnakeSegment>();
    segment->bodyRenderer = object->AddComponent<Engine::SpriteRenderer>(segmentSprite);
    segment->bodyRenderer->SortingLayer = BodySortingLayer;
    return segment;
  };
  Engine::GameObject* poolObject = scene.CreateObject("SnakeSegmentPool");
  built.SegmentPool = poolObject->AddComponent<Gameplay::SnakeSegmentPool>(segmentFactory, segmentSprite, options.ShadowsAllowed);

  built.SnakeTemplate = poolObject->AddComponent<Gameplay::SnakeTemplate>();
  built.SnakeTemplate->SegmentPool = built.SegmentPool;
  built.SnakeTemplate->EyeSprite = shapes.Eye;
  built.SnakeTemplate->PupilSprite = shapes.Pupil;
  built.SnakeTemplate->SortingLayer = BodySortingLayer;

  const Engine::Sprite* pelletSprite = shapes.Pellet;
  auto pelletFactory = [pelletSprite](Engine::Scene& s) {
    Engine::GameObject* object = s.CreateObject("Pellet");
    return object->AddComponent<Engine::SpriteRenderer>(pelletSprite, Engine::Color::White(), PelletSortingOrder);
  };
  built.PelletField = scene.CreateObject("PelletField")->AddComponent<Gameplay::PelletField>(pelletFactory);

  auto* antennas = scene.CreateObject("AntennaRenderer")->AddComponent<Gameplay::AntennaRenderer>();
  antennas->stalkTemplate = [segmentSprite](Engine::Scene& s) {
    auto* renderer = s.CreateObject("Stalk")->AddComponent<Engine::SpriteRenderer>(segmentSprite);
    renderer->SortingLayer = BodySortingLayer;
    return renderer;
  };
  antennas->tipTemplate = [](Engine::Scene& s) {
    auto* renderer = s.CreateObject("Tip")->AddComponent<Engine::SpriteRenderer>();
    renderer->SortingLayer = BodySortingLayer;
    return renderer;
  };

  built.Director = scene.CreateObject("MatchDirector")->AddComponent<Core::MatchDirector>();
  built.Director->snakeTemplate = built.SnakeTemplate;
  built.Director->pelletField = built.PelletField;
  built.Director->antennaRenderer = antennas;
  built.Director->boostGlowSprite = shapes.Glow;
  built.Director->boostSortingLayer = BodySortingLayer;
  return built;
}

}  // namespace Scenes
