/*
 * Derives canvas size and the canvas-to-screen mapping from the screen and the root canvas's
 * scaler. Nothing is cached: each call walks up the parents again, so results follow screen or
 * hierarchy changes at once. Awake and OnDestroy maintain the shared list of canvases.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Canvas::Awake() {
  if (!GetGameObject().GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
  all.push_back(this);
}

// Erasing keeps the order of the others, which the list promises.
void Canvas::OnDestroy() { std::erase(all, this); }

bool Canvas::IsRootCanvas() const {
  for (const GameObject* o = GetGameObject().Parent(); o; o = o->Parent()) {
    if (o->GetComponent<Canvas>()) return false;
  }
  return true;
}

// The walk goes on to the top instead of stopping at the first canvas found, so the outermost one
// wins.
const Canvas& Canvas::RootCanvas() const {
  const Canvas* root = this;
  for (const GameObject* o = GetGameObject().Parent(); o; o = o->Parent()) {
    if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
  }
  return *root;
}

const CanvasScaler* Canvas::Scaler() const { return RootCanvas().GetGameObject().GetComponent<CanvasScaler>(); }

float Canvas::ScaleFactor() const {
  const CanvasScaler* scaler = Scaler();
  return scaler ? scaler->ScaleFactorFor(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) : 1.0f;
}

Vector2 Canvas::Size() const {
  const float k = ScaleFactor();
  return {static_cast<float>(Screen::Width()) / k, static_cast<float>(Screen::Height()) / k};
}

Rect Canvas::CanvasRect() const {
  const Vector2 size = Size();
  return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

// On a 1280x720 screen with scale 2 the size is 640x360 and the origin (640, 360), so canvas point
// (0, 0) lands on the screen centre.
Affine2 Canvas::CanvasToScreenMap() const {
  const float k = ScaleFactor();
  const Vector2 size = Size();
  return {size * (0.5f * k), {k, 0.0f}, {0.0f, k}};
}

Vector2 Canvas::ScreenToCanvas(Vector2 pixels) const { return CanvasToScreenMap().Unmap(pixels); }

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) const { return CanvasToScreenMap().Map(canvasPoint); }

}  // namespace Engine
