#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

class Graphic;

// A clickable control: raises `OnClick` when a pointer that went down on it comes up on it
// without dragging, while it is interactable (its own flag and every canvas group above it).
// Its target graphic (the graphic on its object unless set) is tinted by the state: normal,
// pressed while a pointer holds it, disabled while not interactable. The tint switches at once.
// The target graphic must live at least as long as the button (its own object or a child).
class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;

  bool IsInteractable() const;
  bool IsPressed() const { return pressed; }
  // The tint for the current state; applied to the target graphic every frame.
  Color CurrentTint() const;

  bool Interactable = true;
  Graphic* TargetGraphic = nullptr;
  Color NormalColor = Color::White();
  Color PressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  Color DisabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  UiEvent<> OnClick;

 private:
  void ApplyTint();

  int pressedBy = -1;
  bool pressed = false;
};

}  // namespace Engine
