#include "UI/LeaderboardFit.h"

#include <algorithm>
#include <limits>

#include "Gameplay/MatchSession.h"
#include "UI/LeaderboardPanel.h"
#include "UI/OrientationController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace UI {
namespace {

using Engine::Rect;
using Engine::Vector2;

Rect Bounds(const Engine::RectTransform& rect) { return Engine::CanvasWalker::Bounds(rect.GetRect(), rect.LocalToCanvas()); }

// A caption's box is often wider than its words: only the part the text covers counts.
Rect Drawn(const Engine::GameObject& object, Rect box) {
  auto* text = object.GetComponent<Engine::Text>();
  if (!text || object.GetComponent<Engine::Image>()) return box;
  const float scale = box.width / std::max(1.0f, object.GetComponent<Engine::RectTransform>()->GetRect().width);
  const float width = std::min(box.width, text->PreferredWidth() * scale);
  const int column = static_cast<int>(text->Alignment) % 3;  // left, centre, right
  box.x += (box.width - width) * static_cast<float>(column) / 2.0f;
  box.width = width;
  return box;
}

}  // namespace

void LeaderboardFit::Awake() {
  corner = GetGameObject().GetComponent<Engine::RectTransform>();
  obstacles.reserve(64);
}

void LeaderboardFit::Obstacles(const Engine::GameObject& page, std::vector<Rect>& out) {
  out.clear();
  const Vector2 half = OrientationController::CanvasHalfSize();
  for (const Engine::GameObject* child : page.Children()) {
    const auto* rect = child->GetComponent<Engine::RectTransform>();
    if (!child->ActiveInHierarchy() || !rect) continue;
    const Rect box = Bounds(*rect);
    // Backdrops, masks and touch surfaces run from one edge of the screen to the other.
    const bool band = box.width >= 2.0f * half.x - 1.0f || box.height >= 2.0f * half.y - 1.0f;
    if (box.width <= 0.0f || box.height <= 0.0f || band) continue;
    out.push_back(Drawn(*child, box));
  }
}

Rect LeaderboardFit::ListRect() const {
  const Engine::Image* backing = panel ? panel->background : nullptr;
  return backing ? Bounds(backing->GetRectTransform()) : Bounds(*corner);
}

float LeaderboardFit::ScaleFor(const Engine::GameObject& page) {
  Obstacles(page, obstacles);
  // The list at scale s spans the pivot minus s times its extents on each side.
  const float now = std::max(corner->GetTransform().LocalScale().x, 1e-3f);
  const Vector2 pivot = corner->WorldCorners()[2];
  const Rect list = ListRect();
  const float left = (pivot.x - list.x) / now;
  const float right = (list.x + list.width - pivot.x) / now;
  const float below = (pivot.y - list.y) / now;
  const float above = (list.y + list.height - pivot.y) / now;
  constexpr float Never = -std::numeric_limits<float>::infinity();
  const auto clearUpTo = [](float room, float extent) { return extent > 0.0f ? room / extent : (room >= 0.0f ? 1.0f : Never); };
  float scale = 1.0f;
  for (const Rect& o : obstacles) {
    // The largest scale at which the list stays clear on at least one side of this obstacle.
    const float clear = std::max({clearUpTo(pivot.x - (o.x + o.width + gap), left), clearUpTo(o.x - gap - pivot.x, right),
                                  clearUpTo(pivot.y - (o.y + o.height + gap), below), clearUpTo(o.y - gap - pivot.y, above)});
    scale = std::min(scale, clear);
  }
  return std::clamp(scale, minScale, 1.0f);
}

void LeaderboardFit::LateUpdate() {
  if (!corner) return;
  const Gameplay::GameState state = Gameplay::MatchSession::Current().State();
  float scale = 1.0f;
  for (const Page& page : pages)
    if (page.state == state && page.root) scale = ScaleFor(*page.root);
  if (std::abs(corner->GetTransform().LocalScale().x - scale) > 1e-4f) corner->GetTransform().SetLocalScale({scale, scale, 1.0f});
}

}  // namespace UI
