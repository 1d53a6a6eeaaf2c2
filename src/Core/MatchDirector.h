#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Gameplay/Arena.h"
#include "Gameplay/PointGrid.h"
#include "Gameplay/SnakeGrid.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/render/Sprite.h"

namespace Engine {
class Camera;
}

namespace Gameplay {
namespace AI {
enum class BotSkill;
}
class AntennaRenderer;
class BoostEffectRenderer;
class Pellet;
class PelletField;
class SnakeActor;
class SnakeSegmentPool;
class SnakeTemplate;
}  // namespace Gameplay

namespace UI {
class LeaderboardPanel;
class SkinSelectionScreen;
namespace Controls {
class SwipeSteering;
}
}  // namespace UI

namespace Core {

class ArenaLife;

// Owns the running arena and drives it once a frame: player steering and camera, every snake's
// movement and thinking, collisions and deaths, food and harvest trails, and the page preview
// snake. The arena never stops; a match only adds the player's snake to it.
class MatchDirector : public Engine::Component {
 public:
  using PelletTrail = Gameplay::PelletTrail;

  // The director's tunables; the scene may change them before the first frame.
  struct Config {
    // Bots in online and in normal matches. The remote "bot_count" overrides them, and
    // `BotCountFlag` (the command line's count, for both) overrides the remote.
    int OnlineBotCount = 74;
    int OfflineBotCount = 74;
    std::optional<int> BotCountFlag;
    // How far the skins page's camera looks ahead of the preview snake's head.
    float PreviewHeadOffset = 2.2f;
  };

  MatchDirector();
  ~MatchDirector() override;

  Config Tunables;

  // The running arena; the director is its only writer.
  Gameplay::Arena Arena;
  std::vector<Gameplay::SnakeActor*> ShowcaseSnakes;
  std::function<void()> ShowcaseTick;

  // Set in the scene.
  const Gameplay::SnakeTemplate* snakeTemplate = nullptr;
  Gameplay::PelletField* pelletField = nullptr;
  Gameplay::AntennaRenderer* antennaRenderer = nullptr;
  UI::LeaderboardPanel* leaderboard = nullptr;
  UI::Controls::SwipeSteering* swipeSteering = nullptr;
  // Its `botFlagChance` is the chance that a bot wears some flag skin (0.25 without a skin page).
  const UI::SkinSelectionScreen* skinSelection = nullptr;
  const Engine::Sprite* boostGlowSprite = nullptr;
  int boostSortingLayer = 0;

  float cameraFollowBlend = 1.0f;
  Engine::Vector3 cameraFollowStart;
  std::string previewSnakeName;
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
  ArenaLife* Life() const { return life; }
  // Makes the leaderboard rewrite every row at its next refresh (snakes came, went or were renamed).
  void InvalidateLeaderboard();

  // A fresh snake built from the template, placed nowhere yet and not in the arena.
  Gameplay::SnakeActor* CloneSnake() const;
  // Adds an initialised snake to the arena.
  void AddSnake(Gameplay::SnakeActor* snake);
  int BotCount() const;

  // Bot population: how many bots there are, where they appear and who they look like.
  static constexpr int MaxBots = 120;
  // The population in online and normal matches (the menu runs the normal one), as decided at
  // start-up from the tunables and the remote "bot_count".
  int OnlineBotCount() const { return onlineBotCount; }
  int OfflineBotCount() const { return offlineBotCount; }
  int TargetBotCount() const { return targetBotCount; }
  int BotScoreCap() const { return botScoreCap < 0 ? 5000 : botScoreCap; }

  void SetBotCountForMode(bool online);
  void SetBotCount(int count);
  void TrimBots(int keep);
  Gameplay::SnakeActor* SpawnJoiningBot();
  Gameplay::SnakeActor* PickBotThatCanLeave() const;
  void RemoveBot(Gameplay::SnakeActor* snake);
  bool IsTopSnake(const Gameplay::SnakeActor* snake, int rank) const;
  Gameplay::SnakeActor* MakeRival(const std::string& name, int skinIndex);
  void SeedTopSnakes(int playerStart);
  void AssignFreshBotNames(const std::string& playerName);
  void RefreshIdentity(Gameplay::SnakeActor& snake);
  void ApplyNamePlate(Gameplay::SnakeActor& snake) const;
  const std::unordered_set<std::string>& CollectNamesInUse();

  Engine::Vector2 FindFreeSpawnPoint() const;
  Engine::Vector2 FindOffscreenSpawnPoint() const;
  const std::vector<PelletTrail*>& PelletTrails() const { return Arena.Trails; }

 private:
  // The frame's steps, in order.
  void BeginFrame();
  void MovePlayerAndCamera();
  void MoveBots();
  void ResolveCollisions();
  void ThinkOutput();
  void HarvestTrails();
  void Feed();
  void DrawEffects();
  // Hands the frame's results on: the leaderboard's rows and the player's score.
  void Report();

  Gameplay::SnakeSegmentPool* SegmentPool() const;
  static void ApplySteering(Gameplay::SnakeActor& snake, const Gameplay::SteeringIntent& intent);
  void RunPreviewStage();
  void CollisionPass();
  void TestHeadAgainstBodies(Gameplay::SnakeActor& b, int skipA, int skipB);
  void TurnFromWalls(Gameplay::SnakeActor& b);
  void DeathPass();
  void SetNamePlatesVisible(bool visible);
  void QueueDeathTrail(const Gameplay::SnakeActor& snake);
  void DrawAntennas();
  void DrawBoostEffects();
  bool PreviewOnPage() const;
  PelletTrail* NewTrail();
  void ResetMotion();
  void PlaceCamera(Engine::Vector3 position);
  Engine::Camera* MainCamera();
  void StartPopulation();
  Gameplay::SnakeActor* SpawnBot(bool joining);
  // A live bot with a brain, not the rival, off screen, outside the top 3 and at least
  // `minimumSeconds` in the arena, searched from a random start; null if none.
  Gameplay::SnakeActor* PickUnseenOrdinaryBot(float minimumSeconds) const;
  int InitialBotScore(Gameplay::AI::BotSkill skill);
  void RollScoreCap();
  void BuildSkinLists();
  void ApplyIdentitySkin(Gameplay::SnakeActor& snake, const std::optional<std::string>& country, Gameplay::AI::BotSkill skill);
  // Gives back what a leaving snake holds from the pools: its segments and its pellets in flight.
  static void ReleaseSnake(Gameplay::SnakeActor& snake);
  // Takes the snake at `index` out of the arena and destroys it at the end of the frame.
  void RemoveFromArena(std::size_t index);

  std::unique_ptr<Gameplay::BoostEffectRenderer> boostEffect;
  Gameplay::SnakeGrid bodyGrid;
  std::vector<PelletTrail*> pendingDeathTrails;
  struct TrailEnds {
    Engine::Vector2 First, Last;
  };
  std::vector<TrailEnds> trailEnds;
  // The live trails' ends by place, filed under their index in `trailEnds`.
  Gameplay::PointGrid trailEndGrid{128};
  // A harvest a snake starts this frame: on the `Trail`-th live trail, newest first.
  struct HarvestStart {
    std::size_t Trail;
    Gameplay::SnakeActor* Snake;
    bool FromLast;
  };
  std::vector<HarvestStart> harvestStarts;
  std::vector<std::unique_ptr<PelletTrail>> trailStorage;
  std::vector<PelletTrail*> spareTrails;
  int feedBatch = 0;
  std::array<int, 4> feedBatchBounds{};
  std::vector<Gameplay::Pellet*> pelletBuffer;
  Engine::Camera* mainCamera = nullptr;
  ArenaLife* life = nullptr;
  float motionSeconds = 0;
  float motionTurnDegrees = 0;
  float motionBoostSeconds = 0;
  int motionInputs = 0;
  float motionLastInput = 0;
  bool namePlatesShown = true;
  int onlineBotCount = 0;
  int offlineBotCount = 0;
  int targetBotCount = -1;
  int botScoreCap = -1;
  std::unordered_set<std::string> namesInUse;
  std::unordered_map<std::string, int> flagSkinByCountry;
  std::vector<int> plainSkins, fancySkins, flagSkins, otherSkins;
  bool skinListsBuilt = false;
};

}  // namespace Core
