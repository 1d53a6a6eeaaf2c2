#pragma once

namespace Engine {

class Scene;

// What the runtime needs from a platform: the frame's input and time, and a place to show the frame.
class Backend {
 public:
  virtual ~Backend() = default;
  // Reports this frame's input events to `Input` and returns the seconds since the last frame.
  virtual double BeginFrame() = 0;
  // Shows the scene as it stands at the end of the frame.
  virtual void Present(const Scene& scene) = 0;
  // The user asked to close the game (window closed).
  virtual bool QuitRequested() const { return false; }
};

}  // namespace Engine
