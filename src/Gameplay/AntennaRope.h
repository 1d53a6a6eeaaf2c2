#pragma once

#include <array>

#include "engine/core/Vector.h"

namespace Gameplay {

// The springy stalk a snake with an antenna or a flag carries: 14 points from the root just behind
// the head (point 0) to the tip (point 13), pulled towards a straight line pointing backwards from
// the root, swaying with the snake's turns and fluttering in a travelling wave. One per snake,
// stepped by the snake once a frame and read by the antenna renderer. It lays itself out straight
// again after a pause, a jump of its root or `Reset`. It never allocates.
class AntennaRope {
 public:
  static constexpr int StalkPieces = 12;
  static constexpr int PointCount = 14;
  static constexpr int SolverIterations = 6;
  static constexpr float MaxSubStep = 0.008333334f;
  static constexpr float MaxCatchUp = 0.1f;
  static constexpr float RestartGapSeconds = 0.5f;
  static constexpr float SnapDistance = 3.0f;

  // Shared by every rope and changeable at run time.
  static inline float Drag = 9.0f;
  static inline float Restore = 30.0f;
  static inline float RootStiffness = 7.0f;
  static inline float Bending = 0.22f;
  static inline float TipMass = 3.0f;
  static inline float Flutter = 2.2f;
  static inline float FlutterSpeed = 4.0f;
  static inline float BoostFlutterSpeed = 9.0f;

  AntennaRope();

  // Advances the rope to the snake's pose: `root` in world units, the heading in degrees, `spacing`
  // the rest length of each inner link. Reads the game clock.
  void Step(Engine::Vector2 root, float headingDegrees, float spacing, bool boosting, float deltaTime);
  void Reset() { initialised = false; }
  // Moves the whole rope, so a snake moved as a whole keeps its antenna's shape.
  void Shift(Engine::Vector2 offset);

  Engine::Vector2 Tip() const { return Points[PointCount - 1]; }
  // Angle in degrees of the piece from point i + 1 to point i.
  float PieceAngle(int i) const;
  bool IsInitialised() const { return initialised; }
  // Rest length of the link from point k - 1 to point k (entry 0 has no link).
  float RestLength(int k) const { return restLengths[static_cast<std::size_t>(k)]; }
  float InverseMass(int k) const { return inverseMass[static_cast<std::size_t>(k)]; }
  Engine::Vector2 Velocity(int k) const { return velocities[static_cast<std::size_t>(k)]; }
  float LastBackAngle() const { return lastBackAngle; }

  std::array<Engine::Vector2, PointCount> Points{};

 private:
  void LayStraight(Engine::Vector2 root, float backAngle);
  void SubStep(Engine::Vector2 root, float angle, float h, float phase);
  void SolveDistance(int a, int b);

  std::array<Engine::Vector2, PointCount> velocities{};
  std::array<Engine::Vector2, PointCount> previous{};
  std::array<float, PointCount> restLengths{};
  std::array<float, PointCount> inverseMass{};
  Engine::Vector2 lastRoot;
  float lastBackAngle = 0.0f;
  float lastStepTime = -1000.0f;
  bool initialised = false;
};

}  // namespace Gameplay
