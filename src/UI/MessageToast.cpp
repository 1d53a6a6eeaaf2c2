/*
 * Runs the popup from one countdown: `Show` sets `timeLeft` to the full duration, `Update` lowers
 * it, and `ApplyOpacity` derives the alpha from it. `Update` switches the object off when the
 * countdown runs out, and `Show` switches it on again.
 */
#include "UI/MessageToast.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace UI {
namespace {

constexpr float MinWidth = 220.0f;
constexpr float SidePadding = 28.0f;

}  // namespace

MessageToast* MessageToast::Build(Engine::RectTransform& parent, int fontSize) {
  Engine::GameObject* object = parent.GetScene().CreateObject("MessageToast", &parent.GetGameObject());
  auto* panel = object->AddComponent<Engine::Image>();
  panel->Tint = {0.06f, 0.07f, 0.1f, 0.85f};
  panel->RaycastTarget = false;
  Engine::RectTransform& rect = panel->GetRectTransform();
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SizeDelta = {MinWidth, 2.4f * static_cast<float>(fontSize)};

  auto* toast = object->AddComponent<MessageToast>();
  toast->group = object->AddComponent<Engine::CanvasGroup>();
  toast->group->Interactable = false;
  toast->group->BlocksRaycasts = false;

  Engine::GameObject* labelObject = object->GetScene().CreateObject("Label", object);
  toast->label = labelObject->AddComponent<Engine::Text>();
  toast->label->FontSize = fontSize;
  toast->label->Bold = true;
  toast->label->Alignment = Engine::TextAnchor::MiddleCenter;
  toast->label->HorizontalOverflow = Engine::HorizontalWrapMode::Overflow;
  toast->label->RaycastTarget = false;
  Engine::RectTransform& labelRect = toast->label->GetRectTransform();
  labelRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  labelRect.SizeDelta = {0.0f, 0.0f};

  // `timeLeft` is still zero here, so this leaves the group fully transparent.
  toast->ApplyOpacity();
  object->SetActive(false);
  return toast;
}

void MessageToast::Show(std::string_view message) {
  if (label) {
    label->SetText(message);
    // The pill grows with the message rather than wrapping it.
    if (auto* rect = GetGameObject().GetComponent<Engine::RectTransform>()) {
      // A message 300 units wide gives 300 + 2 * 28 = 356; one of 100 gives 156 and so gets the
      // minimum of 220.
      rect->SizeDelta.x = std::max(MinWidth, label->PreferredWidth() + 2.0f * SidePadding);
    }
  }
  timeLeft = visibleSeconds + fadeSeconds;
  ApplyOpacity();
  GetGameObject().SetActive(true);
}

void MessageToast::Update() {
  timeLeft -= Engine::Time::UnscaledDeltaTime();
  ApplyOpacity();
  if (timeLeft <= 0.0f) GetGameObject().SetActive(false);
}

void MessageToast::ApplyOpacity() {
  if (!group) return;
  if (timeLeft <= 0.0f) {
    group->Alpha = 0.0f;
    return;
  }
  // The floor avoids a division by zero when `fadeSeconds` is 0.
  const float fade = std::max(fadeSeconds, 1e-4f);
  const float fadingIn = Engine::Mathf::Clamp01((visibleSeconds + fadeSeconds - timeLeft) / fade);
  const float fadingOut = Engine::Mathf::Clamp01(timeLeft / fade);
  group->Alpha = std::min(fadingIn, fadingOut);
}

}  // namespace UI
