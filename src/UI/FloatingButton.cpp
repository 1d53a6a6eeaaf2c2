/*
 * Moves a button between random free spots of its panel, alternating rests and eased glides. A
 * moveDuration of zero means resting, with restLeft running down; otherwise moveTime advances the
 * glide from `from` to `to`. PickSpot chooses each target by trying random points against the
 * sibling rectangles gathered by CollectBlocked. The bob and tilt are added on top when the
 * transform is written, so they never build up in the stored spots.
 */
#include "UI/FloatingButton.h"

#include <algorithm>
#include <cmath>

#include "UI/OrientationController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace UI {
namespace {

using Engine::Rect;
using Engine::Vector2;

// The first 30 tries accept only spots at least 150 units away, so that a move is noticeable; the
// last 10 also take nearer ones, for crowded panels.
constexpr int SpotTries = 40;
constexpr int FarSpotTries = 30;
constexpr float MinimumHop = 150.0f;

// Rectangles that merely share an edge do not overlap.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// `item`'s rectangle in the local space of `space`.
Rect RectIn(const Engine::RectTransform& item, const Engine::RectTransform& space) {
  // Starts inside out, so the first corner sets all four sides. Taking all corners gives the
  // upright box around a rotated item: a 100 unit square turned by 45 degrees counts as about 141
  // wide.
  float left = 1e30f, right = -1e30f, bottom = 1e30f, top = -1e30f;
  for (const Vector2 corner : item.WorldCorners()) {
    const Vector2 p = space.InverseTransformPoint(corner);
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  return {left, bottom, right - left, top - bottom};
}

}  // namespace

void FloatingButton::Awake() {
  // A random phase keeps several buttons from bobbing in step.
  phase = Engine::Random::Value() * 10.0f;
  blocked.reserve(16);
}

void FloatingButton::Start() {
  started = true;
  Begin();
}

// Objects get OnEnable as soon as they are added, before the scene has placed them; the first
// spot is picked in Start.
void FloatingButton::OnEnable() {
  if (started) Begin();
}

void FloatingButton::Begin() {
  const auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
  if (!rect) return;
  // Equal ends and a zero duration put the button straight on the spot, resting, without a glide.
  from = to = PickSpot(rect->AnchoredPosition);
  moveDuration = 0.0f;
  restLeft = Engine::Random::Range(restSeconds.x, restSeconds.y);
}

void FloatingButton::Update() {
  auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
  if (!rect) return;
  const float dt = Engine::Time::UnscaledDeltaTime();
  Vector2 position = to;
  if (moveDuration > 0) {
    moveTime += dt;
    const float b = Engine::Mathf::Clamp01(moveTime / moveDuration);
    // Smoothstep easing, slow at both ends: a quarter of the time covers about 16 percent of the
    // way, half the time covers half.
    position = from + (to - from) * (b * b * (3.0f - 2.0f * b));
    if (b >= 1.0f) {
      moveDuration = 0.0f;
      restLeft = Engine::Random::Range(restSeconds.x, restSeconds.y);
    }
  } else {
    restLeft -= dt;
    if (restLeft <= 0) {
      // The next glide starts from the stored spot, not from the bobbing position, and shows from
      // the following frame. If PickSpot finds nothing, both ends are equal and the button simply
      // stays for that time.
      from = to;
      to = PickSpot(to);
      moveTime = 0.0f;
      moveDuration = Engine::Random::Range(moveSeconds.x, moveSeconds.y);
    }
  }
  const float t = Engine::Time::UnscaledTime() + phase;
  rect->AnchoredPosition = position + Vector2{0.0f, bobHeight * std::sin(t * 2.2f)};
  GetTransform().SetLocalRotation(tiltDegrees * std::sin(t * 1.6f));
}

void FloatingButton::CollectBlocked() {
  // Cleared before any early return, so a missing parent rectangle leaves no stale obstacles.
  blocked.clear();
  Engine::GameObject* parent = GetGameObject().Parent();
  const auto* parentRect = parent ? parent->GetComponent<Engine::RectTransform>() : nullptr;
  if (!parentRect) return;
  // Used for the backdrop test below: with half sizes of 400 by 300, a sibling of at least 600 by
  // 450, three quarters of the canvas each way, is ignored.
  const Vector2 half = OrientationController::CanvasHalfSize();
  for (Engine::GameObject* sibling : parent->Children()) {
    if (sibling == &GetGameObject() || !sibling->ActiveInHierarchy()) continue;
    const auto* siblingRect = sibling->GetComponent<Engine::RectTransform>();
    if (!siblingRect) continue;
    const Rect r = RectIn(*siblingRect, *parentRect);
    if (r.width <= 0 || r.height <= 0) continue;
    // Full-screen backdrops cover everything and block nothing.
    if (r.width >= 1.5f * half.x && r.height >= 1.5f * half.y) continue;
    blocked.push_back(r);
  }
}

Vector2 FloatingButton::PickSpot(Vector2 current) {
  const auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
  if (!rect) return current;
  const Vector2 size = rect->Size();
  const Engine::Rect safe = OrientationController::SafeArea();
  const Vector2 low = OrientationController::PixelToCanvas({safe.x, safe.y});
  const Vector2 high = OrientationController::PixelToCanvas({safe.x + safe.width, safe.y + safe.height});
  // Limits for the button's centre, in canvas units. With the safe area's left edge at -400, a
  // margin of 20 and a width of 100, the centre can go no further left than -330.
  const float minX = low.x + edgeMargin + size.x * 0.5f;
  const float maxX = high.x - edgeMargin - size.x * 0.5f;
  const float minY = low.y + bottomMargin + size.y * 0.5f;
  const float maxY = high.y - edgeMargin - size.y * 0.5f;
  // The safe area is too small for the button and its margins, so it stays put.
  if (minX > maxX || minY > maxY) return current;

  CollectBlocked();
  // Total growth of the tested rectangle in each direction: the clearance on both sides plus the
  // full swing of the bob, 24 + 12 = 36 with the defaults.
  const float pad = 2.0f * clearance + 2.0f * bobHeight;
  for (int attempt = 0; attempt < SpotTries; ++attempt) {
    const Vector2 spot{Engine::Random::Range(minX, maxX), Engine::Random::Range(minY, maxY)};
    if (attempt < FarSpotTries && Vector2::SqrDistance(spot, current) < MinimumHop * MinimumHop) continue;
    const Rect padded{spot.x - size.x * rect->Pivot.x - clearance, spot.y - size.y * rect->Pivot.y - clearance, size.x + pad,
                      size.y + pad};
    // The first spot that hits nothing wins; with no obstacles that is the first one to pass the
    // distance test.
    if (std::none_of(blocked.begin(), blocked.end(), [&](const Rect& b) { return Overlaps(padded, b); })) return spot;
  }
  return current;
}

}  // namespace UI
