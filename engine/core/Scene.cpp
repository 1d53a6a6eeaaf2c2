/*
 * Holds the objects of a scene and, beside them, lists of raw component pointers that the frame
 * passes walk. Registering fills those lists by a component's hooks and type. Destroying only sets
 * a flag, which the passes check; the flush at the end of the frame purges the lists and then
 * frees the objects. On a scene change, kept objects and their list entries move to the front of
 * the next scene's.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace Engine {

Scene::Scene() = default;

Scene::~Scene() {
  // Routines go first, while the objects they may refer to still exist. `OnDestroy` then reaches
  // each awoken component before the first object is freed.
  routines.StopAll();
  for (auto& object : objects) {
    for (auto& c : object->components) {
      if (c->awoken) c->OnDestroy();
    }
  }
  objects.clear();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject* object = objects.back().get();
  if (parent) object->SetParent(parent);
  return object;
}

void Scene::Register(Component* component) {
  if (component->hooks.Any()) notStarted.push_back(component);
  if (component->hooks.Update) updaters.push_back(component);
  if (component->hooks.LateUpdate) lateUpdaters.push_back(component);
  if (auto* renderer = dynamic_cast<Renderer*>(component)) renderers.push_back(renderer);
  if (auto* camera = dynamic_cast<Camera*>(component)) cameras.push_back(camera);
}

// Only the object asked for is queued; its children are just marked. Destroying a child and then
// its parent queues both, and the flush leaves that child attached, since its parent goes too.
void Scene::Destroy(GameObject* object) {
  if (!object || object->destroyed) return;
  MarkDestroyed(object);
  pendingDestroy.push_back(object);
}

void Scene::MarkDestroyed(GameObject* object) {
  object->destroyed = true;
  for (GameObject* child : object->children) MarkDestroyed(child);
}

void Scene::FlushDestroyed() {
  if (pendingDestroy.empty()) return;
  for (GameObject* object : pendingDestroy) {
    if (object->parent && !object->parent->destroyed) object->SetParent(nullptr);
  }
  for (auto& object : objects) {
    if (!object->destroyed) continue;
    for (auto& c : object->components) {
      if (c->awoken && c->enabled && object->activeInHierarchy) c->OnDisable();
      if (c->awoken) c->OnDestroy();
    }
  }
  // This reads through the component to its object, so the lists must be purged before `objects`
  // is.
  auto gone = [](const Component* c) { return c->gameObject->destroyed; };
  std::erase_if(notStarted, gone);
  std::erase_if(updaters, gone);
  std::erase_if(lateUpdaters, gone);
  std::erase_if(renderers, gone);
  std::erase_if(cameras, gone);
  std::erase_if(kept, [](const GameObject* o) { return o->destroyed; });
  std::erase_if(objects, [](const std::unique_ptr<GameObject>& o) { return o->destroyed; });
  pendingDestroy.clear();
}

void Scene::KeepAcrossSceneChange(GameObject& root) {
  if (root.parent || root.destroyed || std::find(kept.begin(), kept.end(), &root) != kept.end()) return;
  kept.push_back(&root);
}

namespace {

// Moves the entries that now belong to `owner` from `from` to the front of `to`, in their order.
template <typename T>
void MoveAhead(std::vector<T*>& from, std::vector<T*>& to, const Scene& owner) {
  // With `from` = [a, k, b, m], where k and m have changed scene, the partition gives [a, b, k, m]
  // and `moved` points at k; a `to` of [n] becomes [k, m, n].
  const auto moved = std::stable_partition(from.begin(), from.end(), [&owner](const T* c) { return &c->GetScene() != &owner; });
  to.insert(to.begin(), moved, from.end());
  from.erase(moved, from.end());
}

}  // namespace

void Scene::TakeKeptObjects(Scene& previous) {
  const auto keptRoot = [&previous](const GameObject* object) {
    while (object->parent) object = object->parent;
    return std::find(previous.kept.begin(), previous.kept.end(), object) != previous.kept.end();
  };
  std::vector<std::unique_ptr<GameObject>> moving;
  for (std::unique_ptr<GameObject>& object : previous.objects) {
    if (!object->destroyed && keptRoot(object.get())) moving.push_back(std::move(object));
  }
  // Moving out left null pointers behind, which the old scene's destructor would dereference.
  std::erase(previous.objects, nullptr);
  // `MoveAhead` tells entries apart by their scene, so this must be set before it runs.
  for (const std::unique_ptr<GameObject>& object : moving) object->scene = this;
  objects.insert(objects.begin(), std::make_move_iterator(moving.begin()), std::make_move_iterator(moving.end()));
  MoveAhead(previous.notStarted, notStarted, *this);
  MoveAhead(previous.updaters, updaters, *this);
  MoveAhead(previous.lateUpdaters, lateUpdaters, *this);
  MoveAhead(previous.renderers, renderers, *this);
  MoveAhead(previous.cameras, cameras, *this);
  kept.insert(kept.begin(), previous.kept.begin(), previous.kept.end());
  previous.kept.clear();
}

// The first element may match an object at any depth, not just a root. If the rest of the path is
// not below one match, the next object of that name is tried, so a second "Canvas" can still
// supply the button.
GameObject* Scene::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& object : objects) {
    if (object->destroyed || object->name != first) continue;
    if (slash == std::string_view::npos) return object.get();
    if (GameObject* found = object->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// Kept cameras sit at the front of the list, so an active one wins over those of the new scene.
Camera* Scene::MainCamera() const {
  for (Camera* camera : cameras) {
    if (camera->IsActiveAndEnabled()) return camera;
  }
  return nullptr;
}

void Scene::StartPending() {
  // Index loop: a Start may add components, which start in this same pass.
  for (std::size_t i = 0; i < notStarted.size(); ++i) {
    Component* c = notStarted[i];
    if (!c->started && c->awoken && c->IsActiveAndEnabled() && !c->gameObject->destroyed) {
      // Set before the call, so that a `Start` that throws is not run again. Components that are
      // not ready stay listed for a later frame.
      c->started = true;
      c->Start();
    }
  }
  std::erase_if(notStarted, [](const Component* c) { return c->started; });
}

void Scene::UpdateAll() {
  // Components registered during the pass lie beyond `count` and wait. The index stays usable when
  // the vector grows, where an iterator would not.
  const std::size_t count = updaters.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = updaters[i];
    if (c->started && c->IsActiveAndEnabled() && !c->gameObject->destroyed) c->Update();
  }
}

void Scene::LateUpdateAll() {
  const std::size_t count = lateUpdaters.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = lateUpdaters[i];
    if (c->started && c->IsActiveAndEnabled() && !c->gameObject->destroyed) c->LateUpdate();
  }
}

}  // namespace Engine
