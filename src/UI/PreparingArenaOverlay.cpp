/*
 * Builds a dim and a label over the root canvas and drives them from one Update in two phases. The
 * hold animates the dots and freezes the arena; the fade starts once, when `fadeStartedAt` turns
 * non-negative, and ends by destroying the object. The time scale is shared with the rest of the
 * game, so it is restored only while it is still 0.
 */
#include "UI/PreparingArenaOverlay.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace UI {
namespace {

constexpr Engine::Color DimColor{0.07f, 0.05f, 0.15f, 0.82f};
constexpr Engine::Color OutlineColor{0.08f, 0.06f, 0.12f, 1.0f};

}  // namespace

PreparingArenaOverlay* PreparingArenaOverlay::Show(Engine::GameObject& anyUiChild, float seconds) {
  auto* rect = anyUiChild.GetComponent<Engine::RectTransform>();
  Engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  if (!canvas) return nullptr;
  Engine::GameObject& root = const_cast<Engine::Canvas&>(canvas->RootCanvas()).GetGameObject();
  Engine::Scene& scene = root.GetScene();

  // Created last under the root canvas, so it draws over everything.
  Engine::GameObject* object = scene.CreateObject("PreparingArena", &root);
  auto* area = object->AddComponent<Engine::RectTransform>();
  // Anchored to all four corners with no extra size, the dim follows the canvas through any
  // resize.
  area->SetAnchors({0, 0}, {1, 1});
  area->SizeDelta = {0, 0};
  auto* dim = object->AddComponent<Engine::Image>();
  dim->Tint = DimColor;
  dim->RaycastTarget = true;

  Engine::GameObject* labelObject = scene.CreateObject("Label", object);
  auto* labelRect = labelObject->AddComponent<Engine::RectTransform>();
  labelRect->SizeDelta = {600, 80};
  auto* label = labelObject->AddComponent<Engine::Text>();
  label->FontSize = 34;
  label->Bold = true;
  label->Alignment = Engine::TextAnchor::MiddleCenter;
  label->Tint = Engine::Color::White();
  label->RaycastTarget = false;
  auto* outline = labelObject->AddComponent<Engine::Outline>();
  outline->EffectColor = OutlineColor;
  outline->EffectDistance = {1.6f, -1.6f};

  auto* overlay = object->AddComponent<PreparingArenaOverlay>();
  overlay->dim = dim;
  overlay->label = label;
  overlay->seconds = seconds;
  // If time already stands still, restoring 0 would leave the arena frozen, so 1 is kept instead.
  overlay->heldTimeScale = Engine::Time::TimeScale() == 0.0f ? 1.0f : Engine::Time::TimeScale();
  overlay->startedAt = Engine::Time::UnscaledTime();
  // Gives the label its first text right away; it needs the fields set above.
  overlay->Update();
  return overlay;
}

void PreparingArenaOverlay::Update() {
  const float now = Engine::Time::UnscaledTime();
  const float elapsed = now - startedAt;
  if (fadeStartedAt < 0.0f && elapsed < seconds) {
    // Done once only, so a time scale set elsewhere later in the hold is not overwritten.
    if (!frozen && elapsed > FreezeAfter) {
      frozen = true;
      Engine::Time::SetTimeScale(0.0f);
    }
    // Three steps a second, cycling through one to three dots: 0.5 s shows two, 1.0 s is back to
    // one.
    const int dots = static_cast<int>(elapsed * 3.0f) % 3 + 1;
    label->SetText("Preparing arena" + std::string(static_cast<std::size_t>(dots), '.'));
    return;
  }
  if (fadeStartedAt < 0.0f) {
    if (Engine::Time::TimeScale() == 0.0f) Engine::Time::SetTimeScale(heldTimeScale);
    // Also marks the hold as over for OnDestroy.
    dim->RaycastTarget = false;
    // A finger already down on the overlay starts steering now.
    if (Engine::EventSystem* events = Engine::EventSystem::Current()) events->PressAgainBeneath(GetGameObject());
    fadeStartedAt = now;
  }
  const float t = now - fadeStartedAt;
  // Reaches 0 at 0.25 s, matching `FadeSeconds`; the two must change together. At 0.1 s it is 0.6.
  const float fade = 1.0f - 4.0f * t;
  dim->Tint.a = DimColor.a * std::max(fade, 0.0f);
  label->Tint.a = std::max(fade, 0.0f);
  if (t >= FadeSeconds) GetScene().Destroy(&GetGameObject());
}

// Also runs after a normal fade. By then the dim takes no raycasts, so a pause begun by other code
// during the fade is left alone.
void PreparingArenaOverlay::OnDestroy() {
  // Destroyed while the arena is held: let it run again.
  if (Engine::Time::TimeScale() == 0.0f && dim && dim->RaycastTarget) Engine::Time::SetTimeScale(heldTimeScale);
}

}  // namespace UI
