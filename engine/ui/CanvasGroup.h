#pragma once

#include "engine/core/Component.h"

namespace Engine {

class GameObject;

// What the groups above an object allow, combined.
struct GroupState {
  float Alpha = 1.0f;
  bool Interactable = true;
  bool BlocksRaycasts = true;
};

// Fades and gates a whole subtree of the UI: its alpha multiplies into every graphic below it,
// `Interactable` = false makes the buttons and fields below inert, and `BlocksRaycasts` = false
// lets pointer rays pass through its graphics to whatever lies beneath. Nested groups multiply
// their alphas and AND their flags, up to a group that ignores its parents.
class CanvasGroup : public Component {
 public:
  // This group's effect on top of what the groups above it allow.
  GroupState Apply(const GroupState& above) const;
  // The combined effect of every enabled group on `object` and above it.
  static GroupState Resolve(const GameObject& object);

  float Alpha = 1.0f;
  bool Interactable = true;
  bool BlocksRaycasts = true;
  bool IgnoreParentGroups = false;
};

}  // namespace Engine
