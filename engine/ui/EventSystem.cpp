/*
 * Casts a ray for each of the frame's pointers and steps that pointer's tracked state through
 * press, move and release, which make the handler calls. Update marks the states it meets; those
 * left unmarked are erased after the loop, once any still pressed has been let go of.
 * HandlerObject climbs the parents to find who receives an event, and Execute calls the matching
 * components on that one object. Handlers may destroy objects, so DropDestroyed runs before the
 * pointer loop and again after a press or move.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/EventHandlers.h"

namespace Engine {
namespace {

bool Listens(const Component& c) { return c.IsActiveAndEnabled() && !c.GetGameObject().IsDestroyed(); }

template <typename Handler>
bool HasHandler(const GameObject& object) {
  for (const auto& c : object.Components()) {
    if (dynamic_cast<Handler*>(c.get()) && Listens(*c)) return true;
  }
  return false;
}

// The nearest object at or above `object` with a listening `Handler`.
template <typename Handler>
GameObject* HandlerObject(GameObject* object) {
  for (GameObject* o = object; o; o = o->Parent()) {
    if (HasHandler<Handler>(*o)) return o;
  }
  return nullptr;
}

// Calls `send` on every listening `Handler` of `object`; index loop, a handler may add components.
template <typename Handler, typename Send>
void Execute(GameObject* object, Send&& send) {
  if (!object) return;
  const auto& components = object->Components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    // Listens is asked right before each call, so a handler that disables a later component on the
    // same object keeps it from hearing this event.
    if (auto* handler = dynamic_cast<Handler*>(components[i].get()); handler && Listens(*components[i])) send(*handler);
  }
}

}  // namespace

void EventSystem::Awake() { all.push_back(this); }

void EventSystem::OnDestroy() { std::erase(all, this); }

EventSystem* EventSystem::Current() { return all.empty() ? nullptr : all.front(); }

void EventSystem::ForgetDestroyed() {
  for (EventSystem* system : all) system->DropDestroyed();
}

void EventSystem::DropDestroyed() {
  for (PointerState& state : states) {
    if (state.Press && state.Press->IsDestroyed()) state.Press = nullptr;
    // A drag whose object is gone ends here without an end drag, as nothing is left to receive it.
    if (state.Drag && state.Drag->IsDestroyed()) {
      state.Drag = nullptr;
      state.Dragging = false;
    }
  }
  if (selected && selected->IsDestroyed()) selected = nullptr;
}

// The threshold is given for a 96-dpi desktop screen; a screen without a density keeps it as it is.
float EventSystem::DragThresholdPixels() const {
  const float dpi = Screen::Dpi();
  // At 192 dpi the default threshold of 10 becomes 20 pixels.
  return dpi > 0.0f ? DragThreshold * dpi / 96.0f : DragThreshold;
}

GameObject* EventSystem::Raycast(Vector2 screenPixels) {
  CanvasWalker::RootCanvases(GetScene(), canvases);
  GameObject* top = nullptr;
  for (const Canvas* canvas : canvases) {
    const Vector2 point = canvas->ScreenToCanvas(screenPixels);
    // Canvases and graphics both come back to front, so each later hit overwrites `top` and the
    // one drawn in front wins.
    CanvasWalker::Walk(*canvas, [&](Graphic& graphic, const UiNode& node) {
      if (!graphic.RaycastTarget || !node.Group.BlocksRaycasts) return;
      if (node.HasClip && !CanvasWalker::Inside(node.Clip, point)) return;
      // A zero determinant, as from a scale of 0 on one axis, means the map has no inverse for
      // Unmap to use.
      if (node.LocalToCanvas.Determinant() == 0.0f) return;
      // The clip is tested in canvas space, but the rectangle in the graphic's own space, so a
      // rotated graphic is hit on its true shape and not on its bounding box.
      if (CanvasWalker::Inside(node.LocalRect, node.LocalToCanvas.Unmap(point))) top = &graphic.GetGameObject();
    });
  }
  return top;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  for (const PointerState& state : states) {
    // Holds the result of the latest ray. Once Update has finished, an ended pointer has no state
    // left and the answer is false.
    if (state.Id == pointerId) return state.Over;
  }
  return false;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  if (object == selected) return;
  GameObject* previous = selected;
  // Stored before the callbacks, so a handler that asks for the current selection already sees the
  // new object, and one that selects that object again stops at the check above.
  selected = object;
  Execute<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
  Execute<ISelectHandler>(selected, [](ISelectHandler& h) { h.OnSelect(); });
}

EventSystem::PointerState& EventSystem::StateFor(int id, bool& created) {
  for (PointerState& state : states) {
    if (state.Id == id) {
      created = false;
      return state;
    }
  }
  created = true;
  // Growing the vector can move its elements, so a reference from an earlier call must not be kept
  // across this one; Update fetches a fresh one for each pointer.
  PointerState& state = states.emplace_back();
  state.Id = id;
  return state;
}

PointerEventData EventSystem::DataFor(const PointerState& state, Vector2 position, Vector2 delta, GameObject* hit) const {
  PointerEventData data;
  data.PointerId = state.Id;
  data.Position = position;
  data.Delta = delta;
  data.PressPosition = state.PressPosition;
  data.PointerPress = state.Press;
  data.PointerDrag = state.Drag;
  data.PointerCurrentRaycast = hit;
  data.Dragging = state.Dragging;
  return data;
}

void EventSystem::Update() {
  DropDestroyed();
  for (PointerState& state : states) state.Seen = false;
  for (const Pointer& pointer : Input::Pointers()) {
    bool created = false;
    PointerState& state = StateFor(pointer.Id, created);
    state.Seen = true;
    GameObject* hit = Raycast(pointer.Position);
    state.Over = hit != nullptr;
    // A tap that began and ended between two frames arrives as an ended pointer never seen before.
    const bool pressNow = pointer.Phase == PointerPhase::Began || (created && pointer.Phase == PointerPhase::Ended);
    if (pressNow) {
      Press(state, pointer.Position, hit);
    } else if (state.Pressed) {
      Move(state, pointer.Position, pointer.Delta, hit);
    }
    if (pointer.Phase == PointerPhase::Ended) {
      // The press or move above has already used the final position, so passing the threshold in
      // the very last frame still cancels the click.
      Release(state, pointer.Position, hit, true);
      state.Seen = false;
    }
  }
  // Pointers that went away (ended, or vanished without ending) are let go of.
  for (PointerState& state : states) {
    // No ray was cast for a vanished pointer, so its press position serves as the position and the
    // hit is null.
    if (!state.Seen && state.Pressed) Release(state, state.PressPosition, nullptr, false);
  }
  std::erase_if(states, [](const PointerState& s) { return !s.Seen; });
}

void EventSystem::Press(PointerState& state, Vector2 position, GameObject* hit) {
  state.Pressed = true;
  state.Dragging = false;
  state.EligibleForClick = true;
  state.PressPosition = position;
  // Cleared so that the data sent with the down does not name the objects of an earlier press; the
  // new ones are stored after the down handlers have run.
  state.Press = nullptr;
  state.Drag = nullptr;
  SetSelectedGameObject(HandlerObject<ISelectHandler>(hit));
  GameObject* down = HandlerObject<IPointerDownHandler>(hit);
  const PointerEventData data = DataFor(state, position, {}, hit);
  Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  state.Press = down ? down : HandlerObject<IPointerClickHandler>(hit);
  state.Drag = HandlerObject<IDragHandler>(hit);
  DropDestroyed();
}

void EventSystem::Move(PointerState& state, Vector2 position, Vector2 delta, GameObject* hit) {
  const float threshold = DragThresholdPixels();
  // Squared lengths are compared, which saves a square root: with a threshold of 10, a move of (6,
  // 8) gives 100 >= 100 and counts. The click is given up even when there is no drag object.
  if (!state.Dragging && Vector2::SqrDistance(position, state.PressPosition) >= threshold * threshold) {
    state.EligibleForClick = false;
    if (state.Drag) {
      state.Dragging = true;
      const PointerEventData data = DataFor(state, position, delta, hit);
      Execute<IBeginDragHandler>(state.Drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
  }
  // The frame that begins a drag also gets here, so the first drag can follow the begin at once.
  // `Drag` is tested again because a begin handler may have caused it to be dropped.
  if (state.Dragging && state.Drag && delta.SqrMagnitude() > 0.0f) {
    const PointerEventData data = DataFor(state, position, delta, hit);
    Execute<IDragHandler>(state.Drag, [&](IDragHandler& h) { h.OnDrag(data); });
  }
  DropDestroyed();
}

void EventSystem::Release(PointerState& state, Vector2 position, GameObject* hit, bool canClick) {
  // Copied before the state is reset, so the up, click and end drag still carry the press and drag
  // objects and the dragging flag.
  const PointerEventData data = DataFor(state, position, {}, hit);
  GameObject* press = state.Press;
  GameObject* drag = state.Dragging ? state.Drag : nullptr;
  // Decided before the up handlers can change the hierarchy. The press object must itself be the
  // nearest click handler under the pointer: a down handler on a child with the click handler on
  // its parent gives no click.
  const bool click = canClick && state.EligibleForClick && press && HandlerObject<IPointerClickHandler>(hit) == press;
  // Reset before the callbacks, which use the local copies. The click and end drag then check
  // IsDestroyed, because an earlier handler may have destroyed their object.
  state.Pressed = false;
  state.Press = nullptr;
  state.Drag = nullptr;
  state.Dragging = false;
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  if (click && !press->IsDestroyed()) {
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (drag && !drag->IsDestroyed()) Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

}  // namespace Engine
