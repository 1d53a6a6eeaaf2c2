#pragma once

namespace Gameplay {

// What the controls ask of one steered snake: a heading to turn towards and whether to boost.
// Every control (the stick, swipe and classic steering, the autopilot) writes an intent and never
// the snake; the match director applies it once a frame, before the snake moves.
struct SteeringIntent {
  // While set, the director makes `TargetHeading` the snake's target every frame.
  bool HasHeading = false;
  float TargetHeading = 0.0f;
  bool Boost = false;

  void Aim(float heading) {
    HasHeading = true;
    TargetHeading = heading;
  }
  // Lets go of the heading and the boost; the snake keeps the last heading it was given.
  void Release() {
    HasHeading = false;
    Boost = false;
  }
};

}  // namespace Gameplay
