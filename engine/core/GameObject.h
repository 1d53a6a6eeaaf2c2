#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Engine {

class Scene;

// A named scene object with a transform, children and owned components. Objects are created and
// destroyed through their Scene; destruction is deferred to the end of the frame.
class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  Transform& GetTransform() { return transform; }
  const Transform& GetTransform() const { return transform; }
  Scene& GetScene() const { return *scene; }

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool value);
  bool IsDestroyed() const { return destroyed; }

  GameObject* Parent() const { return parent; }
  // Re-parents keeping the local transform values.
  void SetParent(GameObject* newParent);
  const std::vector<GameObject*>& Children() const { return children; }
  // Place among the parent's children, which is the order they are drawn and hit in (later ones on
  // top). An object without a parent is index 0. Setting an index moves the object there, clamped
  // to the first and last place.
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A direct child by name, inactive ones included.
  GameObject* FindChild(std::string_view childName) const;
  // A descendant by path relative to this object, e.g. "WatchButton/Label"; inactive ones included.
  GameObject* Find(std::string_view path) const;

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* component = owned.get();
    // A hook T does not override is still Component's own member, so its pointer type names Component.
    FrameHooks hooks;
    hooks.Start = !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
    hooks.Update = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    hooks.LateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    Attach(std::move(owned), hooks);
    return component;
  }

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components) {
      if (auto* found = dynamic_cast<T*>(c.get())) return found;
    }
    return nullptr;
  }

  // This object's component of type T, else the first found depth-first among its children.
  template <typename T>
  T* GetComponentInChildren() const {
    if (T* own = GetComponent<T>()) return own;
    for (GameObject* child : children) {
      if (T* found = child->GetComponentInChildren<T>()) return found;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

 private:
  friend class Scene;
  void Attach(std::unique_ptr<Component> component, FrameHooks hooks);
  void RefreshActiveInHierarchy();

  Scene* scene;
  std::string name;
  Transform transform;
  GameObject* parent = nullptr;
  std::vector<GameObject*> children;
  std::vector<std::unique_ptr<Component>> components;
  bool activeSelf = true;
  bool activeInHierarchy = true;
  bool destroyed = false;
};

}  // namespace Engine
