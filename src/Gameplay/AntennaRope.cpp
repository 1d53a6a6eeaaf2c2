/*
 * Simulates the stalk as a chain of points in world space. `Step` sets the link lengths, then
 * either lays the chain straight or splits the frame into short sub-steps, moving the root and the
 * back angle gradually from their last values to the new ones. Each `SubStep` applies spring and
 * flutter forces, corrects the links through `SolveDistance`, and derives the velocities from
 * where the points ended up. `lastRoot` and `lastBackAngle` carry the pose to the next call.
 */
#include "Gameplay/AntennaRope.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace Gameplay {
namespace {

using Engine::Mathf;
using Engine::Vector2;

constexpr int TipIndex = AntennaRope::PointCount - 1;
constexpr float TipLinkFactor = 1.5f;
constexpr float FlutterWaveStep = 0.55f;
constexpr float Epsilon = 1e-6f;

Vector2 Direction(float degrees) {
  const float r = degrees * Mathf::Deg2Rad;
  return {std::cos(r), std::sin(r)};
}

}  // namespace

AntennaRope::AntennaRope() { inverseMass.fill(1.0f); }

void AntennaRope::Step(Vector2 root, float headingDegrees, float spacing, bool boosting, float deltaTime) {
  for (int k = 1; k < TipIndex; ++k) restLengths[static_cast<std::size_t>(k)] = spacing;
  restLengths[TipIndex] = TipLinkFactor * spacing;
  // Refreshed on each call because `TipMass` can change at run time; the floor of 0.01 keeps the
  // division finite.
  inverseMass[TipIndex] = 1.0f / std::max(TipMass, 0.01f);

  // The stalk rests pointing straight backwards from the root.
  const float backAngle = headingDegrees + 180.0f;
  const float time = Engine::Time::GameTime();
  const bool paused = time - lastStepTime > RestartGapSeconds;
  lastStepTime = time;
  if (!initialised || paused) {
    LayStraight(root, backAngle);
    initialised = true;
    return;
  }
  if (Vector2::SqrDistance(root, lastRoot) > SnapDistance * SnapDistance) {
    LayStraight(root, backAngle);
    return;
  }

  const float d = std::min(deltaTime, MaxCatchUp);
  if (d > 0.0f) {
    // Rounding up keeps h at or below `MaxSubStep`: 0.02 s gives 2.4, so three sub-steps of about
    // 0.0067 s.
    const int n = std::max(1, static_cast<int>(std::ceil(d / MaxSubStep)));
    const float h = d / static_cast<float>(n);
    const float speed = boosting ? BoostFlutterSpeed : FlutterSpeed;
    // The shortest turn, so a heading crossing 0/360 swings the stalk the short way round.
    const float turn = Mathf::DeltaAngle(lastBackAngle, backAngle);
    for (int j = 1; j <= n; ++j) {
      const float f = static_cast<float>(j) / static_cast<float>(n);
      SubStep(lastRoot + (root - lastRoot) * f, lastBackAngle + turn * f, h,
              speed * (time - d + static_cast<float>(j) * h));
    }
  }
  // With no elapsed time no sub-step has run, so the root is still placed here.
  Points[0] = root;
  lastRoot = root;
  lastBackAngle = backAngle;
}

void AntennaRope::Shift(Vector2 offset) {
  for (Vector2& point : Points) point += offset;
  // Without moving this too, the next `Step` would take the shift for a jump or a sudden swing.
  lastRoot += offset;
}

float AntennaRope::PieceAngle(int i) const {
  const Vector2 d = Points[static_cast<std::size_t>(i)] - Points[static_cast<std::size_t>(i + 1)];
  return std::atan2(d.y, d.x) * Mathf::Rad2Deg;
}

void AntennaRope::LayStraight(Vector2 root, float backAngle) {
  const Vector2 u = Direction(backAngle);
  Points[0] = root;
  for (int k = 1; k < PointCount; ++k) {
    Points[static_cast<std::size_t>(k)] = Points[static_cast<std::size_t>(k - 1)] + u * restLengths[static_cast<std::size_t>(k)];
  }
  velocities.fill({});
  lastRoot = root;
  lastBackAngle = backAngle;
}

void AntennaRope::SubStep(Vector2 root, float angle, float h, float phase) {
  const Vector2 u = Direction(angle);
  const Vector2 w{-u.y, u.x};
  const float damping = std::exp(-Drag * h);

  float along = 0.0f;
  for (int k = 1; k < PointCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const float t = static_cast<float>(k) / static_cast<float>(TipIndex);
    along += restLengths[i];
    previous[i] = Points[i];
    const Vector2 rest = root + u * along;
    // With the default `RootStiffness` the spring is about 7 times stiffer at point 1 than at the
    // tip: 1 + 7 * (12/13)^2 is 6.96, against 1.
    const float stiffness = 1.0f + RootStiffness * (1.0f - t) * (1.0f - t);
    const Vector2 force = (rest - Points[i]) * Restore * stiffness + w * (t * Flutter * std::sin(phase - FlutterWaveStep * static_cast<float>(k)));
    velocities[i] = velocities[i] * damping + force * h;
    Points[i] += velocities[i] * h;
  }
  Points[0] = root;

  for (int pass = 0; pass < SolverIterations; ++pass) {
    for (int k = 1; k < PointCount; ++k) SolveDistance(k - 1, k);
    for (int k = 1; k < TipIndex; ++k) {
      const auto i = static_cast<std::size_t>(k);
      const Vector2 midpoint = (Points[i - 1] + Points[i + 1]) * 0.5f;
      Points[i] += (midpoint - Points[i]) * Bending;
    }
  }

  // The solver leaves links slightly stretched or squeezed; this pass restores their exact lengths.
  for (int k = 1; k < PointCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const Vector2 d = Points[i] - Points[i - 1];
    const float length = d.Magnitude();
    // Working outwards from the root means each link is measured from a point already in its final
    // place.
    if (length > Epsilon) Points[i] = Points[i - 1] + d * (restLengths[i] / length);
  }

  for (int k = 1; k < PointCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // Taking velocity from the net move carries the solver's corrections into the next sub-step; h
    // is above zero because `Step` runs no sub-steps otherwise.
    velocities[i] = (Points[i] - previous[i]) / h;
  }
}

void AntennaRope::SolveDistance(int a, int b) {
  const auto ia = static_cast<std::size_t>(a);
  const auto ib = static_cast<std::size_t>(b);
  // The root is pinned to the snake.
  const float wa = a == 0 ? 0.0f : inverseMass[ia];
  const float wb = inverseMass[ib];
  if (wa + wb <= 0.0f) return;
  const Vector2 d = Points[ib] - Points[ia];
  const float length = d.Magnitude();
  if (length < Epsilon) return;
  // Shares the length error by inverse mass: with the default `TipMass` of 3, the last link moves
  // point 12 by 3/4 of the error and the tip by 1/4.
  const float c = (length - restLengths[ib]) / ((wa + wb) * length);
  Points[ia] += d * c * wa;
  Points[ib] -= d * c * wb;
}

}  // namespace Gameplay
