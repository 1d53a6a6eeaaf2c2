/*
 * Makes sure a graphic has a RectTransform and draws it: the shared scratch mesh is cleared,
 * filled by the virtual BuildMesh and passed on with the texture and state tint.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {

void Graphic::Awake() {
  if (!GetGameObject().GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
}

RectTransform& Graphic::GetRectTransform() const { return *GetGameObject().GetComponent<RectTransform>(); }

// The lower-left corner gets v = 1 because v falls as y rises.
void Graphic::BuildMesh(VertexHelper& mesh, const Rect& rect) { mesh.AddRect(rect, Tint, {0.0f, 1.0f}, {1.0f, 0.0f}); }

void Graphic::AddToDrawList(UiDrawList& list, const UiDrawState& state, VertexHelper& scratch) {
  scratch.Clear();
  BuildMesh(scratch, state.LocalRect);
  list.AddMesh(scratch, MainTexture(), state, stateTint);
}

}  // namespace Engine
