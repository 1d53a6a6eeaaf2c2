/*
 * Keeps the object tree and turns changes of activity into component hooks. `SetActive` and
 * `SetParent` both end in `RefreshActiveInHierarchy`, which recomputes the cached
 * `activeInHierarchy`, calls the hooks on this object's components and then passes the change down
 * to the children. Each parent's `children` list also holds the sibling order, so re-parenting and
 * index changes edit that list directly.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace Engine {

Transform& Component::GetTransform() const { return gameObject->GetTransform(); }
Scene& Component::GetScene() const { return gameObject->GetScene(); }

bool Component::IsActiveAndEnabled() const { return enabled && gameObject && gameObject->ActiveInHierarchy(); }

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  // Before Awake, or on an inactive object, only the flag changes; OnEnable then follows from
  // `Attach` or from the next activation.
  if (!awoken || !gameObject->ActiveInHierarchy()) return;
  if (value) {
    OnEnable();
  } else {
    OnDisable();
  }
}

GameObject::GameObject(Scene& owner, std::string objectName)
    : scene(&owner), name(std::move(objectName)), transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component, FrameHooks hooks) {
  Component* c = component.get();
  c->gameObject = this;
  c->hooks = hooks;
  components.push_back(std::move(component));
  scene->Register(c);
  if (activeInHierarchy) {
    // Set before the call so that an activity change made inside Awake cannot run Awake a second
    // time.
    c->awoken = true;
    c->Awake();
    // Both flags are read again because Awake may have disabled the component or deactivated the
    // object.
    if (c->enabled && activeInHierarchy) c->OnEnable();
  }
}

void GameObject::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  const bool now = activeSelf && (parent == nullptr || parent->activeInHierarchy);
  // The children depend on this object only through this flag, so when it is unchanged the whole
  // subtree is already right.
  if (now == activeInHierarchy) return;
  activeInHierarchy = now;
  // Index loop: an Awake may add components to this object.
  for (std::size_t i = 0; i < components.size(); ++i) {
    // The raw pointer stays valid if the vector grows, since only the owning pointers move.
    Component* c = components[i].get();
    if (now) {
      if (!c->awoken) {
        c->awoken = true;
        c->Awake();
      }
      if (c->enabled) c->OnEnable();
    } else if (c->awoken && c->enabled) {
      c->OnDisable();
    }
  }
  // Children read their parent's flag, so it has to be updated before they are visited.
  for (GameObject* child : children) child->RefreshActiveInHierarchy();
}

void GameObject::SetParent(GameObject* newParent) {
  if (newParent == parent || newParent == this) return;
  if (parent) {
    auto& siblings = parent->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  parent = newParent;
  transform.parent = newParent ? &newParent->transform : nullptr;
  // The object joins as the last sibling, whatever index it had under the old parent.
  if (newParent) newParent->children.push_back(this);
  RefreshActiveInHierarchy();
}

int GameObject::SiblingIndex() const {
  if (!parent) return 0;
  const auto& siblings = parent->children;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent) return;
  auto& siblings = parent->children;
  const int last = static_cast<int>(siblings.size()) - 1;
  const int from = SiblingIndex();
  const int to = std::clamp(index, 0, last);
  if (from < to) {
    // Moving A from 0 to 2 in A B C D rotates the first three places and gives B C A D; the other
    // branch moves D from 3 to 1 as A D B C.
    std::rotate(siblings.begin() + from, siblings.begin() + from + 1, siblings.begin() + to + 1);
  } else if (to < from) {
    std::rotate(siblings.begin() + to, siblings.begin() + from, siblings.begin() + from + 1);
  }
}

void GameObject::SetAsLastSibling() {
  if (parent) SetSiblingIndex(static_cast<int>(parent->children.size()) - 1);
}

GameObject* GameObject::FindChild(std::string_view childName) const {
  for (GameObject* child : children) {
    // A destroyed object stays listed until it is removed, so it is skipped and a live namesake
    // can be found.
    if (child->name == childName && !child->destroyed) return child;
  }
  return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* current = this;
  // "A/B" looks up A, then B below it; an empty path returns this object. Only the first match at
  // each level is followed, so a second A is not tried when the first has no B.
  while (!path.empty()) {
    const auto slash = path.find('/');
    current = current->FindChild(path.substr(0, slash));
    if (!current) return nullptr;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

}  // namespace Engine
