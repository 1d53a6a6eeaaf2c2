#pragma once

namespace Engine {

class GameObject;
class Transform;
class Scene;

// Which per-frame hooks a component type overrides; the scene only visits components that have
// one, so the many content components (renderers, pooled segments) cost nothing per frame.
struct FrameHooks {
  bool Start = false;
  bool Update = false;
  bool LateUpdate = false;
  bool Any() const { return Start || Update || LateUpdate; }
};

// A piece of behaviour or content attached to a GameObject. The runtime calls the hooks in this
// order: Awake and OnEnable when the component is added to an active object (or when its object is
// first activated), Start at the beginning of the first frame it takes part in, then every frame
// Update and LateUpdate; OnDisable when it or its object is deactivated, OnDestroy when its object
// is destroyed at the end of a frame. Components of one object, and objects, run in creation order.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& GetGameObject() const { return *gameObject; }
  Transform& GetTransform() const;
  Scene& GetScene() const;

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  // Enabled and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* gameObject = nullptr;
  FrameHooks hooks;
  bool enabled = true;
  bool awoken = false;
  bool started = false;
};

}  // namespace Engine
