/*
 * Assembles the playable arena from the shared art library: camera, floor and walls, the sources
 * of snake segments and pellets, the antennas, and the match director that uses them. Parts are
 * created in order of need, so the pool exists before the snake template and the director comes
 * last, when everything it points to is ready. Segments, pellets and antenna parts are not made
 * here; their owners receive factory functions that create one object in a given scene. The
 * returned struct holds plain pointers to objects that belong to the scene.
 */
#include "Scenes/MainScene.h"

#include "Art/Library.h"
#include "Gameplay/ArenaBounds.h"
#include "Core/MatchDirector.h"
#include "Gameplay/AntennaRenderer.h"
#include "Gameplay/PelletField.h"
#include "Gameplay/SnakeSegment.h"
#include "Gameplay/SnakeSegmentPool.h"
#include "Gameplay/SnakeTemplate.h"
#include "Utilities/RenderQuality.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace Scenes {
namespace {

// Within one sorting layer a higher order draws on top, so pellets cover the walls and the walls
// cover the floor. Snake parts use a layer of their own, which keeps their orders from mixing with
// these.
constexpr int FloorSortingOrder = 0;
constexpr int BorderSortingOrder = 50;
constexpr int PelletSortingOrder = 100;
constexpr int BodySortingLayer = 1;
constexpr float BorderWidth = 0.6f;

// The arena floor: the theme's tile repeated over the square, and a wall of the theme's border
// colour just outside each edge. Outside the arena the camera's background shows.
void BuildFloor(Engine::Scene& scene, const Art::ThemeArt::Theme& theme, const Engine::Sprite* white, MainScene& built) {
  Engine::GameObject* floor = scene.CreateObject("ArenaFloor");
  floor->GetTransform().SetPosition({Gameplay::ArenaBounds::Center.x, Gameplay::ArenaBounds::Center.y, 0.0f});
  auto* tiles = floor->AddComponent<Engine::SpriteRenderer>(theme.Floor.get(), Engine::Color::White(), FloorSortingOrder);
  built.Floor = tiles;
  tiles->DrawMode = Engine::SpriteDrawMode::Tiled;
  // The floor is sized through its tiled area and not by scaling, so the tiles repeat instead of
  // stretching and the walls, its children, inherit no scale.
  tiles->Size = {Gameplay::ArenaBounds::Max, Gameplay::ArenaBounds::Max};

  // The arena runs from 0 to Max on both axes. Each wall's centre lies half its width outside, so
  // the inner face meets the edge exactly: with a width of 0.6 the near wall is centred on -0.3
  // and covers -0.6 to 0.
  const float far = Gameplay::ArenaBounds::Max + BorderWidth / 2.0f;
  const float near = -BorderWidth / 2.0f;
  // One extra wall width at each end lets the walls overlap at the corners and leaves no gap
  // there.
  const float span = Gameplay::ArenaBounds::Max + 2.0f * BorderWidth;
  const struct {
    Engine::Vector2 at;
    Engine::Vector2 size;
  } walls[] = {
      {{Gameplay::ArenaBounds::Center.x, near}, {span, BorderWidth}},
      {{Gameplay::ArenaBounds::Center.x, far}, {span, BorderWidth}},
      {{near, Gameplay::ArenaBounds::Center.y}, {BorderWidth, span}},
      {{far, Gameplay::ArenaBounds::Center.y}, {BorderWidth, span}},
  };
  for (const auto& wall : walls) {
    Engine::GameObject* bar = scene.CreateObject("ArenaWall", floor);
    bar->GetTransform().SetPosition({wall.at.x, wall.at.y, 0.0f});
    bar->GetTransform().SetLocalScale({wall.size.x, wall.size.y, 1.0f});
    // The renderers are kept in the order of the table above: bottom, top, left, right.
    built.Walls.push_back(bar->AddComponent<Engine::SpriteRenderer>(white, theme.BorderColor, BorderSortingOrder));
  }
}

}  // namespace

MainScene MainScene::Build(Engine::Scene& scene, Options options) {
  const Art::Library& art = Art::Library::Get();
  const Art::BasicShapes& shapes = *art.Shapes;
  MainScene built;

  Engine::GameObject* cameraObject = scene.CreateObject("Main Camera");
  built.Camera = cameraObject->AddComponent<Engine::Camera>();
  // This is half the visible height in world units; the visible width follows from the shape of
  // the screen.
  built.Camera->OrthographicSize = options.CameraHalfHeight;
  // Set back along z, because the arena is drawn at z = 0 and has to lie in front of the camera.
  cameraObject->GetTransform().SetPosition({Gameplay::ArenaBounds::Center.x, Gameplay::ArenaBounds::Center.y, -10.0f});
  // With no themes loaded the scene is still built, but without floor, walls or quality switch, so
  // built.Floor and built.Walls are not filled in.
  if (!art.Themes.empty()) {
    const Art::ThemeArt::Theme& theme = art.Themes.front();
    built.Camera->Background = theme.OutsideColor;
    BuildFloor(scene, theme, shapes.White, built);
    // The quality switch decides how the floor tiles are sampled: smooth, or crisp and cheaper.
    auto* quality = cameraObject->AddComponent<Utilities::RenderQuality>();
    // Covers every theme and not just the one on show, so a theme chosen later already has the
    // right filter. The list is captured by reference; it belongs to the shared library, not to
    // this function, and must outlive the component.
    quality->targetMaterial = [&themes = art.Themes](Engine::FilterMode filter) {
      for (const Art::ThemeArt::Theme& each : themes) {
        auto texture = each.Floor->SharedTexture();
        texture->Filter = filter;
        // Changing the filter field only alters the stored setting; this call flags the texture so
        // that the change is picked up.
        texture->MarkChanged();
      }
    };
  }

  const Engine::Sprite* segmentSprite = shapes.Segment;
  // The sprite pointer is captured by value because the factory can be called after this function
  // has returned and its locals are gone.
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
  // Has to match the layer given to the segments above, or eyes and bodies would be sorted in
  // different layers.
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
    // Unlike the stalk, a tip starts without a sprite; the pictures are supplied separately
    // through antennaSprites below.
    auto* renderer = s.CreateObject("Tip")->AddComponent<Engine::SpriteRenderer>();
    renderer->SortingLayer = BodySortingLayer;
    return renderer;
  };
  antennas->antennaSprites = art.AntennaSprites;

  // Created last because it is wired to the template, pellet field and antennas made above. The
  // skins and flags go into its Arena, the state that the director's snakes share.
  built.Director = scene.CreateObject("MatchDirector")->AddComponent<Core::MatchDirector>();
  built.Director->snakeTemplate = built.SnakeTemplate;
  built.Director->pelletField = built.PelletField;
  built.Director->antennaRenderer = antennas;
  built.Director->boostGlowSprite = shapes.Glow;
  built.Director->boostSortingLayer = BodySortingLayer;
  built.Director->Arena.BodySkins = art.BodySkins;
  built.Director->Arena.FlagSprites = art.FlagSprites;
  built.Director->Arena.FlagNames = art.FlagNames;
  return built;
}

}  // namespace Scenes
