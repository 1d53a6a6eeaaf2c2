/*
 * Assembles a popup card from scene objects: a title, a star, a motivation line, one prominent
 * rating button with an arrow, and two quieter answers under it. The popup is first slotted into
 * the right depth among the children of `root`, then filled, and finally switched off and given
 * its panel component. That component receives the canvas group, the three buttons and the toast,
 * and is returned to the caller.
 */
#include "Scenes/RateUsPopupBuilder.h"

#include "Art/IconArt.h"
#include "Scenes/UiParts.h"
#include "UI/ArrowGraphic.h"
#include "UI/ButtonPulse.h"
#include "UI/PopupMotivation.h"
#include "UI/PulseAnimation.h"
#include "UI/RateUsPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Scenes {

using Engine::GameObject;
using namespace UiParts;

UI::RateUsPanel* BuildRateUsPopup(Engine::Scene& scene, GameObject& root, UI::MessageToast* toast) {
  Engine::CanvasGroup* group = PopupPage(scene, &root, "RateUsPopup", {0, 0}, {470, 360});
  GameObject* popup = &group->GetGameObject();
  // Nearly opaque: the menu's own buttons lie right under the card.
  popup->FindChild("Card")->GetComponent<Engine::Image>()->Tint = {0.05f, 0.04f, 0.12f, 0.92f};
  // Taking over the toast's index pushes the toast one place later, and later siblings draw in
  // front: with the toast at 3 and the new popup behind it in the list at 5, the popup becomes 3
  // and the toast 4. Without a "ToastArea" child the popup keeps the place it was created in.
  if (GameObject* toastArea = root.FindChild("ToastArea")) popup->SetSiblingIndex(toastArea->SiblingIndex());
  const Command none;

  GameObject* title = scene.CreateObject("Title", popup);
  Rect(title, {0.5f, 0.5f}, {0, 130}, {440, 56});
  Label(title, "Enjoying Glimb.IO?", 38, Engine::TextAnchor::MiddleCenter)->Bold = true;

  GameObject* star = scene.CreateObject("Star", popup);
  Rect(star, {0.5f, 0.5f}, {0, 62}, {70, 70});
  auto* starImage = star->AddComponent<Engine::Image>();
  starImage->SpriteSource = Art::Icons::Get().Rate;
  starImage->Tint = {1.0f, 0.84f, 0.25f, 1.0f};
  // The star is decoration, so it must not catch taps.
  starImage->RaycastTarget = false;
  star->AddComponent<UI::PulseAnimation>();

  GameObject* line = scene.CreateObject("Motivation", popup);
  Rect(line, {0.5f, 0.5f}, {0, 4}, {440, 34});
  Label(line, "", 22, Engine::TextAnchor::MiddleCenter, Accent);
  line->AddComponent<UI::PopupMotivation>()->messages = {"Your stars help us grow!", "Tell us how we are doing!",
                                                         "A rating takes a second!", "Thanks for playing!"};

  Engine::Button* rate = MakeButton(scene, popup, "RateButton", "Rate Now", {0.5f, 0.5f}, {0, -60}, {320, 64}, Accent, "", none);
  rate->GetGameObject().AddComponent<UI::ButtonPulse>();
  GameObject* arrow = scene.CreateObject("Arrow", &rate->GetGameObject());
  // Hung from the middle of the button's right edge, 18 units inward. Being a child of the button,
  // the arrow moves and scales along with it.
  Rect(arrow, {1.0f, 0.5f}, {-18, 0}, {34, 26});
  auto* arrowGraphic = arrow->AddComponent<UI::ArrowGraphic>();
  arrowGraphic->Tint = Ink;
  arrowGraphic->RaycastTarget = false;
  // Lighter than the card, so that the two quiet answers still read as buttons.
  constexpr Engine::Color QuietButton{1.0f, 1.0f, 1.0f, 0.12f};
  // The two answers line up with the rate button above: at -85 and 85 with a width of 150 they
  // cover x -160 to -10 and 10 to 160, so their outer edges match its width of 320 and a gap of 20
  // separates them.
  Engine::Button* later = MakeButton(scene, popup, "LaterButton", "Later", {0.5f, 0.5f}, {-85, -132}, {150, 46}, QuietButton, "", none);
  Engine::Button* never = MakeButton(scene, popup, "NeverButton", "Never", {0.5f, 0.5f}, {85, -132}, {150, 46}, QuietButton, "", none);

  // The scene wires the popup's parts before its first opening (Awake runs then).
  popup->SetActive(false);
  // Since the popup is already inactive, the fields can be filled after the component is added. It
  // is also returned inactive.
  auto* panel = popup->AddComponent<UI::RateUsPanel>();
  panel->group = group;
  panel->rateButton = rate;
  panel->laterButton = later;
  panel->neverButton = never;
  panel->messageToast = toast;
  return panel;
}

}  // namespace Scenes
