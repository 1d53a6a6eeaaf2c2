#pragma once

#include <vector>

namespace Engine {
class Camera;
class Scene;
class SpriteRenderer;
}  // namespace Engine

namespace Core {
class MatchDirector;
}

namespace Gameplay {
class PelletField;
class SnakeSegmentPool;
class SnakeTemplate;
}  // namespace Gameplay

namespace Scenes {

// Builds the main scene's arena content: the camera, the segment pool, the snake template, the
// pellet field and the match director, wired to each other, and the arena floor's tiles.
struct MainScene {
  Engine::Camera* Camera = nullptr;
  Gameplay::SnakeSegmentPool* SegmentPool = nullptr;
  Gameplay::SnakeTemplate* SnakeTemplate = nullptr;
  Gameplay::PelletField* PelletField = nullptr;
  Core::MatchDirector* Director = nullptr;
  Engine::SpriteRenderer* Floor = nullptr;
  // The four bars of the arena's wall.
  std::vector<Engine::SpriteRenderer*> Walls;

  struct Options {
    bool ShadowsAllowed = true;  // the remote switch and the device decide, unless this is off
    float CameraHalfHeight = 6.0f;
  };

  static MainScene Build(Engine::Scene& scene, Options options);
  static MainScene Build(Engine::Scene& scene) { return Build(scene, Options{}); }
};

}  // namespace Scenes
