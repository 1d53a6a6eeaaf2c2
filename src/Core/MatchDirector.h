#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/render/Sprite.h"

namespace Engine {
class Camera;
}

namespace Gameplay {
class Pellet;
class PelletField;
class SnakeActor;
class SnakeTemplate;
}  // namespace Gameplay

namespace Core {

// Owns the running arena and drives it once a frame: player steering and camera, every snake's
// movement and thinking, collisions and deaths, food and harvest trails, and the page preview
// snake. The arena never stops; a match only adds the player's snake to it.
class MatchDirector : public Engine::Component {
 public:
  // The remains of a dead snake that harvesting bots eat their way along, from either end.
  // Trails are pooled; `Generation` changes whenever a pooled trail is reused so that a bot still
  // holding an old trail can tell it is gone.
  struct PelletTrail {
    std::vector<Engine::Vector2> points;
    int firstIndex = 0;
    int lastIndex = -1;
    int count = 0;
    unsigned Generation = 0;
    bool IsDead() const { return firstIndex >= count || lastIndex < 0 || firstIndex >= lastIndex; }
  };

  MatchDirector();
  ~MatchDirector() override;

  std::vector<Gameplay::SnakeActor*> Snakes;
  Gameplay::SnakeActor* Player = nullptr;
  Gameplay::SnakeActor* PreviewSnake = nullptr;
  std::vector<Gameplay::SnakeActor*> ShowcaseSnakes;
  std::function<void()> ShowcaseTick;

  // Set in the scene.
  const Gameplay::SnakeTemplate* snakeTemplate = nullptr;
  Gameplay::PelletField* pelletField = nullptr;
  std::vector<const Engine::Sprite*> BodySkins;
  std::vector<const Engine::Sprite*> FlagSprites;
  std::vector<std::string> FlagNames;

  float cameraFollowBlend = 1.0f;
  Engine::Vector3 cameraFollowStart;
  std::string previewSnakeName;
  float previewHeadOffset = 2.2f;
  std::string LastDeathCause = "other";
  std::string LastKillerStyle;

  void Awake() override;
  void Start() override;
  void Update() override;

  void SpawnPlayer(const std::string& name) { SpawnPlayer(name, 0, false); }
  void SpawnPlayer(const std::string& name, int startScore, bool continuing);
  void SpawnPreviewSnake();
  void UpdateVisibleBounds();
  bool IsOnScreen(const Gameplay::SnakeActor* snake) const;
  struct Motion {
    float Seconds = 0;
    float TurnPerSecond = 0;
    float BoostShare = 0;
    float InputsPerMinute = 0;
  };
  Motion ReadMotion() const;
  bool NamePlatesAllowed = true;

  // A fresh snake built from the template, placed nowhere yet and not in the arena.
  Gameplay::SnakeActor* CloneSnake() const;
  // Adds an initialised snake to the arena.
  void AddSnake(Gameplay::SnakeActor* snake);
  int BotCount() const;

  Engine::Vector2 FindFreeSpawnPoint() const;
  Engine::Vector2 FindOffscreenSpawnPoint() const;
  const Engine::Sprite* FindBodySprite(int number) const;
  const Engine::Sprite* FindFlagSprite(std::string_view flagName) const;

  const std::vector<PelletTrail*>& PelletTrails() const { return pelletTrails; }

 private:
  void SteerPlayerFromInput(Gameplay::SnakeActor& snake, bool countInputs);
  void MovePlayerAndCamera();
  void MoveBots();
  void RunPreviewStage();
  void CollisionPass();
  void TestHeadAgainstBodies(Gameplay::SnakeActor& b, int skipA, int skipB);
  void TurnFromWalls(Gameplay::SnakeActor& b);
  void DeathPass();
  void HarvestTrails();
  void Feed();
  void SetNamePlatesVisible(bool visible);
  void QueueDeathTrail(const Gameplay::SnakeActor& snake);
  void ResetMotion();
  void PlaceCamera(Engine::Vector3 position);
  Engine::Camera* MainCamera();

  std::vector<PelletTrail*> pelletTrails;
  std::vector<PelletTrail*> pendingDeathTrails;
  std::vector<std::unique_ptr<PelletTrail>> trailStorage;
  std::vector<PelletTrail*> spareTrails;
  int feedBatch = 0;
  std::array<int, 4> feedBatchBounds{};
  std::vector<Gameplay::Pellet*> pelletBuffer;
  Engine::Camera* mainCamera = nullptr;
  float motionSeconds = 0;
  float motionTurnDegrees = 0;
  float motionBoostSeconds = 0;
  int motionInputs = 0;
  float motionLastInput = 0;
  bool namePlatesShown = true;
};

}  // namespace Core
