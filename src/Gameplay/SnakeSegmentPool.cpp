/*
 * Lends body sprites from one growing list by moving a cursor, `nextFree`, along it. `BeginFrame`
 * rewinds the cursor, `Acquire` hands out the segment under it, and `ApplyPositions` then places
 * the lent segments and parks the rest, so the three have to run in that order each frame.
 * `BeginFrame` also times the frame and may turn the drop shadows off, which affects both placing
 * and the building of later segments.
 */
#include "Gameplay/SnakeSegmentPool.h"

#include <algorithm>
#include <cmath>

#include "Core/GameFlowController.h"
#include "Gameplay/SnakeSegment.h"
#include "Services/FirebaseService.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Resources.h"
#include "engine/render/SpriteRenderer.h"

namespace Gameplay {
namespace {

constexpr int MinimumShadowMemoryMB = 2500;
constexpr float WatchGraceSeconds = 5.0f;
constexpr float HitchSeconds = 0.5f;
// Frames longer than this count as slow: 0.025 s is 40 frames a second.
constexpr float SlowFrameSeconds = 0.025f;
constexpr float SlowSecondsLimit = 6.0f;

}  // namespace

SnakeSegmentPool::SnakeSegmentPool(SegmentFactory factory, const Engine::Sprite* plain, bool sceneAllows)
    : segmentTemplate(std::move(factory)), sceneAllowsShadows(sceneAllows), plainSprite(plain) {}

void SnakeSegmentPool::Awake() {
  // A size of zero or less counts as unknown and does not rule shadows out.
  const int memory = Engine::Application::SystemMemorySizeMB();
  // Settled before the first segments are built, because `NewSegment` adds a shadow child only
  // while this is set.
  shadowsOn = sceneAllowsShadows && Services::FirebaseService::GetBool(KeySnakeShadows, true) &&
              (memory <= 0 || memory >= MinimumShadowMemoryMB);
  if (shadowsOn) {
    shadowSprite = Engine::Resources::LoadSprite(ShadowResource);
    if (!shadowSprite || !plainSprite) {
      shadowsOn = false;
    } else {
      bodyWidth = plainSprite->Size().x;
      // The shadow is a child of the segment and scales with it, so this ratio keeps it 1.3 body
      // widths wide at any snake size. A body 0.5 wide and a shadow sprite 1.0 wide give 0.65. The
      // lower limit avoids dividing by zero.
      shadowScale = 1.3f * bodyWidth / std::max(shadowSprite->Size().x, 0.001f);
    }
  }
  segments.reserve(InitialSegments * 2);
  for (int i = 0; i < InitialSegments; ++i) NewSegment();
}

SnakeSegment* SnakeSegmentPool::NewSegment() {
  // Read before the push, so it is the index the new segment will get: the first sorts at 29000,
  // the 500th at 28501.
  const int k = static_cast<int>(segments.size());
  SnakeSegment* segment = segmentTemplate(GetScene());
  Engine::GameObject& object = segment->GetGameObject();
  object.SetName("s");
  object.GetTransform().SetPosition(ParkPosition);
  // Segments handed out earlier in a frame are drawn above later ones.
  segment->bodyRenderer->SortingOrder = 29000 - k;
  if (shadowsOn) {
    Engine::GameObject* shadow = GetScene().CreateObject("Shadow", &object);
    shadow->GetTransform().SetLocalScale({shadowScale, shadowScale, shadowScale});
    auto* renderer = shadow->AddComponent<Engine::SpriteRenderer>(shadowSprite, ShadowColor, ShadowSortingOrder);
    renderer->SortingLayer = segment->bodyRenderer->SortingLayer;
    segment->shadowRenderer = renderer;
  }
  segments.push_back(segment);
  return segment;
}

void SnakeSegmentPool::BeginFrame() {
  nextFree = 0;
  WatchSlowFrames();
}

void SnakeSegmentPool::WatchSlowFrames() {
  if (!shadowsOn || Engine::Time::TimeScale() <= 0.0f || Core::GameFlowController::State() != Core::GameState::Playing) {
    // Pausing or leaving play ends the timed stretch; the next one starts with a new grace period
    // and an empty slow total.
    playingSince = -1.0f;
    return;
  }
  const float now = Engine::Time::UnscaledTime();
  if (playingSince < 0.0f) {
    slowSeconds = 0.0f;
    playingSince = now;
  }
  if (now - playingSince < WatchGraceSeconds) return;
  const float dt = Engine::Time::UnscaledDeltaTime();
  // A single long stall is no sign of steady slowness, so it neither adds to the total nor reduces
  // it.
  if (dt > HitchSeconds) return;
  if (dt > SlowFrameSeconds) {
    slowSeconds += dt;
  } else {
    // Fast frames pay back at half rate: two seconds of them cancel one slow second. At a steady
    // 30 frames a second nothing is paid back, and the limit is passed about 11 seconds into play,
    // 5 of grace and 6 of slow frames.
    slowSeconds = std::max(0.0f, slowSeconds - 0.5f * dt);
  }
  if (slowSeconds > SlowSecondsLimit) SetShadows(false);
}

SnakeSegment* SnakeSegmentPool::Acquire() {
  // More demand than segments grows the pool by one. The list holds pointers, so segments already
  // lent stay valid when it reallocates.
  if (nextFree >= static_cast<int>(segments.size())) NewSegment();
  return segments[static_cast<std::size_t>(nextFree++)];
}

void SnakeSegmentPool::ApplyPositions() {
  for (int i = static_cast<int>(segments.size()) - 1; i >= 0; --i) {
    SnakeSegment& segment = *segments[static_cast<std::size_t>(i)];
    Engine::Transform& transform = segment.GetTransform();
    if (i >= nextFree) {
      // Cleared so that an old position is not applied again when the segment is next lent.
      segment.HasPendingPosition = false;
      const Engine::Vector3 at = transform.Position();
      // Segments already parked skip the transform write.
      if (std::fabs(at.x - ParkPosition.x) > 0.00001f || std::fabs(at.y - ParkPosition.y) > 0.00001f) transform.SetPosition(ParkPosition);
      continue;
    }
    if (!segment.HasPendingPosition) continue;
    const Engine::Vector2 p = segment.PendingPosition;
    transform.SetPosition({p.x, p.y, 0.0f});
    if (shadowsOn && segment.shadowRenderer) {
      // The offset is in body widths: at a reach of 2 the shadow sits 0.4 right of the body and
      // 0.68 below it.
      const float reach = transform.LocalScale().x * bodyWidth;
      segment.shadowRenderer->GetTransform().SetPosition({p.x + reach * ShadowOffset.x, p.y + reach * ShadowOffset.y, 0.0f});
    }
  }
}

void SnakeSegmentPool::SetShadows(bool on) {
  shadowsOn = on;
  if (on) return;
  for (SnakeSegment* segment : segments) {
    // Segments built while shadows were off have no shadow renderer.
    if (segment->shadowRenderer) segment->shadowRenderer->SetEnabled(false);
  }
}

}  // namespace Gameplay
