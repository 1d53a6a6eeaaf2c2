#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class Canvas;
class GameObject;

// Turns the frame's pointers into UI events; one per scene. Every frame (in its Update) each
// pointer is cast at the canvases: the hit is the top-most graphic under it (later siblings and
// children over earlier ones, higher-sorted canvases over lower) that is a raycast target, whose
// groups block rays and whose masks show that point. Each pointer id is tracked on its own, so
// two fingers press, drag and click independently.
//
// A pointer going down sends the down, and picks its press object (the down handler, else the
// click handler) and its drag object. Once it has moved `DragThreshold` pixels from where it went
// down, it will no longer click; the drag object gets a begin drag and then a drag on every move.
// Going up sends the up to the press object, the click when the pointer is still over it, and the
// end drag. A pointer that disappears without going up gets the up and end drag, never a click.
//
// The threshold is `DragThreshold` pixels at 96 dpi, scaled by the screen's dpi, so that a finger
// travels the same physical distance (about 2.6 mm) on every screen.
class EventSystem : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // The first awake event system, or null.
  static EventSystem* Current();
  // Drops every tracked object that is being destroyed; called as UI objects go.
  static void ForgetDestroyed();

  // The top-most raycast target under a screen point, or null.
  GameObject* Raycast(Vector2 screenPixels);
  bool IsPointerOverGameObject(int pointerId) const;
  float DragThresholdPixels() const;

  // Pointers still held that went down on `cover` (or inside it) go down again on whatever is
  // under them now, as if just pressed there: for a cover that stops catching rays while a finger
  // rests on it, so that the finger reaches what lies below without being lifted first.
  void PressAgainBeneath(const GameObject& cover);

  GameObject* CurrentSelectedGameObject() const { return selected; }
  void SetSelectedGameObject(GameObject* object);

  float DragThreshold = 10.0f;

 private:
  struct PointerState {
    int Id = 0;
    bool Pressed = false;
    bool Over = false;
    bool Seen = false;
    bool EligibleForClick = false;
    bool Dragging = false;
    Vector2 PressPosition;
    GameObject* Press = nullptr;
    GameObject* Drag = nullptr;
    GameObject* PressHit = nullptr;  // what the ray hit as the pointer went down
  };

  PointerState& StateFor(int id, bool& created);
  PointerEventData DataFor(const PointerState& state, Vector2 position, Vector2 delta, GameObject* hit) const;
  void Press(PointerState& state, Vector2 position, GameObject* hit);
  void Move(PointerState& state, Vector2 position, Vector2 delta, GameObject* hit);
  void Release(PointerState& state, Vector2 position, GameObject* hit, bool canClick);
  void DropDestroyed();

  std::vector<PointerState> states;
  std::vector<const Canvas*> canvases;
  GameObject* selected = nullptr;

  static inline std::vector<EventSystem*> all;
};

}  // namespace Engine
