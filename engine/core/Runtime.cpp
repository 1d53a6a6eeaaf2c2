#include "engine/core/Runtime.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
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
  Time::Advance(backend->BeginFrame());
  MainThreadQueue::Drain();
  scene->StartPending();
  scene->UpdateAll();
  scene->Routines().Step();
  scene->LateUpdateAll();
  scene->FlushDestroyed();
  backend->Present(*scene);
  Input::EndFrame();
}

void Runtime::Run(const std::function<bool()>& keepRunning) {
  while (!backend->QuitRequested() && keepRunning()) Frame();
}

}  // namespace Engine
