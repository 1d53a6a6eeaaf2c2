/*
 * Owns the backend and the current scene and drives both through each frame; a waiting scene takes
 * over as the last act of a full frame.
 */
#include "engine/core/Runtime.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/core/WindowState.h"
#include "engine/input/Input.h"

namespace Engine {

Runtime::Runtime(std::unique_ptr<Backend> b) : backend(std::move(b)), scene(std::make_unique<Scene>()) {}

Runtime::~Runtime() { scene.reset(); }

Scene& Runtime::ResetScene() {
  scene.reset();
  scene = std::make_unique<Scene>();
  return *scene;
}

void Runtime::Frame() {
  const double seconds = backend->BeginFrame();
  if (WindowState::IsMinimised()) {
    // Nothing moves while the window is in the background; the clocks resume where they stopped.
    Input::EndFrame();
    return;
  }
  Time::Advance(seconds);
  MainThreadQueue::Drain();
  scene->StartPending();
  scene->UpdateAll();
  scene->Routines().Step();
  scene->LateUpdateAll();
  scene->FlushDestroyed();
  backend->Present(*scene);
  Input::EndFrame();
  if (pendingScene) {
    // Kept objects must move out before the old scene is freed, or they would be destroyed with
    // it. A minimised frame returns earlier and leaves the new scene waiting.
    pendingScene->TakeKeptObjects(*scene);
    scene.reset();
    scene = std::move(pendingScene);
  }
}

void Runtime::Run(const std::function<bool()>& keepRunning) {
  while (!backend->QuitRequested() && keepRunning()) Frame();
}

}  // namespace Engine
