#pragma once

namespace Engine {

// The frame clock, advanced once per frame by the runtime. `DeltaTime` is the scaled frame time,
// capped at `MaximumDeltaTime` before scaling so that a hitch does not throw snakes across the arena;
// `UnscaledDeltaTime` is the raw frame time. `Time` is the scaled game clock, `UnscaledTime` and
// `RealtimeSinceStartup` run regardless of the time scale (a full-screen advert sets it to 0).
class Time {
 public:
  static float DeltaTime() { return deltaTime; }
  static float UnscaledDeltaTime() { return unscaledDeltaTime; }
  static float GameTime() { return gameTime; }
  static float UnscaledTime() { return unscaledTime; }
  static double RealtimeSinceStartup() { return realtime; }
  static float TimeScale() { return timeScale; }
  static void SetTimeScale(float scale) { timeScale = scale < 0 ? 0 : scale; }
  static long FrameCount() { return frameCount; }

  static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

  // One frame of `seconds` real time has passed.
  static void Advance(double seconds);
  // Back to the state at start-up (time scale 1, all clocks 0).
  static void Reset();

 private:
  static inline float deltaTime = 0.0f;
  static inline float unscaledDeltaTime = 0.0f;
  static inline float gameTime = 0.0f;
  static inline float unscaledTime = 0.0f;
  static inline double realtime = 0.0;
  static inline float timeScale = 1.0f;
  static inline long frameCount = 0;
};

}  // namespace Engine
