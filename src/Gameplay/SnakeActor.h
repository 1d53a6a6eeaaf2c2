#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/render/Sprite.h"
#include "Gameplay/AntennaRope.h"
#include "Utilities/ColorHsb.h"
#include "Utilities/PathPointList.h"

namespace Engine {
class GameObject;
class TextMesh;
}  // namespace Engine

namespace Gameplay {

namespace AI {
class BotBehaviour;
class BehaviourPool;
class BotBrain;
}  // namespace AI

class Arena;
class SnakeHead;
class SnakeSegment;
class SnakeSegmentPool;

// One snake: the player's, a bot or a menu preview. It owns its motion (heading, turning, boost),
// its size (length and thickness from the score), its trail of past head positions resampled every
// frame into evenly spaced body samples, the boxes the arena uses for broad-phase tests, and its
// colours. It decides nothing itself: the match director feeds it and calls `Tick` once a frame.
class SnakeActor : public Engine::Component {
 public:
  SnakeActor();
  ~SnakeActor() override;

  // Bot links. The active behaviour is one of the snake's own pooled behaviours.
  AI::BotBehaviour* ActiveBehaviour = nullptr;
  // The bot's brain; none for the player and previews. Replaced when the bot gets a new identity.
  std::unique_ptr<AI::BotBrain> Brain;
  SnakeActor* KilledBy = nullptr;
  float TurnRateScale = 1.0f;
  float SpawnTime = 0.0f;

  // Identity.
  int SkinIndex = -1;
  int Id = -1;
  std::string DisplayName;
  Engine::TextMesh* NamePlate = nullptr;
  bool IsPlayer = false;
  bool IsPreview = false;
  bool IsDead = false;
  int Kills = 0;

  // Links set by the template that builds the snake.
  const Arena* arena = nullptr;
  SnakeSegmentPool* segmentPool = nullptr;
  SnakeHead* head = nullptr;
  Engine::GameObject* eyes = nullptr;
  AntennaRope antennaRope;

  // Motion.
  float Heading = 0.0f;
  float TargetHeading = 0.0f;
  float TurnRate = 0.0f;
  Engine::Vector2 HeadPosition;
  bool IsBoosting = false;
  float boostTimer = 0.125f;
  bool botTurnedOnce = false;

  // Size.
  int Score = 0;
  float Length = 5.0f;
  float Scale = 1.0f;

  // Body samples, index 0 at the head; only the first BodyPathCount entries are valid.
  std::vector<Engine::Vector2> BodyPath;
  int BodyPathCount = 0;
  int BodyPathCapacity = 0;
  int previousPathCount = 0;

  // Boxes of this frame's body samples: exact, widened by 4 (collisions, spawns), by 1.5 (visibility).
  float BoundsMinX = 0, BoundsMinY = 0, BoundsMaxX = 0, BoundsMaxY = 0;
  float PaddedMinX = 0, PaddedMinY = 0, PaddedMaxX = 0, PaddedMaxY = 0;
  float NearMinX = 0, NearMinY = 0, NearMaxX = 0, NearMaxY = 0;

  // Appearance.
  Engine::Color BaseColor = Engine::Color::White();
  Engine::Color AccentColor = Engine::Color::White();
  std::string LeaderboardColorHex = "FFFFFF";
  std::vector<Engine::Color> PatternColors;
  std::vector<Engine::Color> PatternShadeColors;
  Engine::Color LastPatternColor = Engine::Color::White();
  const Engine::Sprite* BodySprite = nullptr;
  const Engine::Sprite* FlagSprite = nullptr;
  int AntennaIndex = 0;
  bool AntennaVisible = false;

  // The view box: the world rectangle the camera shows plus a margin, written by the director.
  static inline float ViewMinX = -1000.0f;
  static inline float ViewMinY = -1000.0f;
  static inline float ViewMaxX = 1000.0f;
  static inline float ViewMaxY = 1000.0f;

  void Initialize();
  void Tick();
  void TryBoost();
  void SteerTowards(Engine::Vector2 target, float turnMulti);
  Engine::Vector2 ForwardVector() const;
  static Engine::Vector2 RotateVector(Engine::Vector2 v, float degrees);
  static float PositiveModulo(float a, float b);
  void Translate(float x, float y);
  void RecalculateSize();
  void RegisterKill();
  void SetBehaviour(AI::BotBehaviour* newAI);
  AI::BehaviourPool& Behaviours() { return *behaviours; }
  void SetDisplayName(std::string name);
  void SetBaseColor(Engine::Color color);
  void AddPatternColor(Engine::Color color);
  void SetShowcaseLength(float length);
  void SetFlag(const Engine::Sprite* sprite) { FlagSprite = sprite; }
  void ReleaseSegments();
  const std::vector<SnakeSegment*>& Segments() const { return segments; }
  // The trail of past head positions the body is laid along.
  const Utilities::PathPointList& PathPoints() const { return pathPoints; }

  // Size of a score without touching a snake: the band tables below.
  static float LengthForScore(int score, bool player);
  static float ScaleForScore(int score);

  // The first snake id handed out; tests reset it.
  static inline int nextId = 0;

 private:
  void RebuildBodyPath();
  void RenderBody();
  void DrawBody();
  void PlaceHead();
  // Hides the antenna of a bot far from the view, else advances its rope to this frame's pose.
  void StepAntenna();
  void PrepareSegment(SnakeSegment& segment, int index);
  void EmitSample(Engine::Vector2 point);
  void ApplyColors(Utilities::ColorHsb hsb);
  // The colour of body sample `index`; also records the last drawn pattern colour.
  Engine::Color SegmentColor(int index);

  std::vector<SnakeSegment*> segments;
  Utilities::PathPointList pathPoints;
  std::unique_ptr<AI::BehaviourPool> behaviours;
  float lastHeading = -1000.0f;
  float turnMultiplier = 1.0f;
  float cruiseSpeed = 3.2f;
  float boostDropTimer = 0.3f;
  Engine::Vector2 lastTailPosition{0.0f, 1000.0f};
  bool shrinkPending = false;
  float tailGrowth = 0.0f;
  bool wasOnScreen = false;

  friend class SnakeSegmentPool;
};

}  // namespace Gameplay
