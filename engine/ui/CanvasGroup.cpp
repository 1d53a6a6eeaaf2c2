#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"

namespace Engine {

GroupState CanvasGroup::Apply(const GroupState& above) const {
  const GroupState base = IgnoreParentGroups ? GroupState{} : above;
  return {base.Alpha * Mathf::Clamp01(Alpha), base.Interactable && Interactable, base.BlocksRaycasts && BlocksRaycasts};
}

GroupState CanvasGroup::Resolve(const GameObject& object) {
  // Recursion applies the groups from the top down and stops at one that ignores its parents.
  const GameObject* parent = object.Parent();
  const CanvasGroup* group = nullptr;
  for (const auto& c : object.Components()) {
    if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->Enabled()) {
      group = g;
      break;
    }
  }
  if (group && group->IgnoreParentGroups) return group->Apply({});
  const GroupState above = parent ? Resolve(*parent) : GroupState{};
  return group ? group->Apply(above) : above;
}

}  // namespace Engine
