#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine {

// The event interfaces a component may implement to hear from the `EventSystem`. A pointer event
// goes to the nearest object, from the graphic under the pointer upwards, with an enabled component
// that implements the interface; every such component on that object hears it.

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Sent to the object that got the pointer's down, wherever the pointer is lifted.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Sent when a pointer goes up over the object that got its down, having moved less than the drag
// threshold.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

// Sent every frame the pointer moves once it has moved past the drag threshold.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

// Selection follows pointer downs: the nearest selectable object under the pointer, or none.
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};

class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

}  // namespace Engine
