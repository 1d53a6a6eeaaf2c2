#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace Engine {

class Camera;
class Renderer;

// All objects of one running scene, their components in creation order, and the frame passes the
// runtime drives over them. Destroying is deferred: `Destroy` marks an object and its children, and
// `FlushDestroyed` (end of the frame) runs OnDisable/OnDestroy and frees them.
class Scene {
 public:
  Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  // The scene's name ("Loading", "Main"); empty for scenes built without one.
  std::string Name;

  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Calls `visit` with every object of the scene, active or not, in creation order.
  template <typename Visit>
  void ForEachObject(Visit&& visit) const {
    for (const std::unique_ptr<GameObject>& object : objects) visit(*object);
  }
  void Destroy(GameObject* object);
  void FlushDestroyed();

  // Moves a root object, with everything below it, into each scene that replaces this one
  // (`Runtime::ReplaceSceneAfterFrame`), for what lives as long as the app rather than a scene (the
  // ads manager and the views of its SDKs). A child goes with its root and cannot be kept alone.
  // Routines stay with the scene that started them.
  void KeepAcrossSceneChange(GameObject& root);
  // Takes the objects `previous` keeps ahead of this scene's own, so they keep running first in
  // every frame pass; they stay kept here.
  void TakeKeptObjects(Scene& previous);

  // The first object (in creation order) whose name matches the path's first element, then the
  // rest of the path below it ("Canvas/MainMenu/PlayButton"). Inactive objects are found too.
  GameObject* Find(std::string_view path) const;
  // The first enabled camera on an active object, else null.
  Camera* MainCamera() const;

  const std::vector<Renderer*>& Renderers() const { return renderers; }
  RoutineRunner& Routines() { return routines; }

  // The frame passes, in the order the runtime calls them.
  void StartPending();
  void UpdateAll();
  void LateUpdateAll();

  std::size_t ObjectCount() const { return objects.size(); }
  // Every object, inactive ones too, in creation order.
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }

 private:
  friend class GameObject;
  void Register(Component* component);
  void MarkDestroyed(GameObject* object);

  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<Component*> notStarted;
  std::vector<Component*> updaters;
  std::vector<Component*> lateUpdaters;
  std::vector<Renderer*> renderers;
  std::vector<Camera*> cameras;
  std::vector<GameObject*> pendingDestroy;
  std::vector<GameObject*> kept;  // roots that move into the next scene
  RoutineRunner routines;
};

}  // namespace Engine
