/*
 * Builds the form's object tree once, hidden, then compares its visibility each frame with what
 * the consent SDK reports. The switches only edit `choices` in the view, and an answer reaches the
 * SDK when one of the three bottom buttons submits. A button does not hide the form itself:
 * LateUpdate does so once the SDK stops showing it. Build has to fill the pointers before the
 * first LateUpdate, which uses them unchecked.
 */
#include "Ads/ConsentFormView.h"

#include <algorithm>

#include "Ads/AdCanvasParts.h"
#include "UI/OrientationController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Ads {
namespace {

using namespace AdCanvasParts;
using Engine::Color;
using Engine::TextAnchor;

constexpr Color On{0.33f, 0.86f, 0.46f, 1};
constexpr Color Off{0.3f, 0.3f, 0.36f, 1};
constexpr Color Soft{1, 1, 1, 0.75f};

}  // namespace

ConsentFormView* ConsentFormView::Build(Engine::Scene& scene, Platform::SimulatedConsentSdk& consent) {
  Engine::Canvas* canvas = OverlayCanvas(scene, "ConsentForm", 900);
  Engine::GameObject* root = &canvas->GetGameObject();
  auto* view = root->AddComponent<ConsentFormView>();
  // The view keeps a bare pointer and polls it every frame, so the SDK has to outlive the view.
  view->consent = &consent;
  view->canvas = canvas;
  view->form = scene.CreateObject("Form", root);
  Fill(view->form);
  Box(scene, view->form, "Dim", {0.02f, 0.02f, 0.06f, 0.8f});
  Engine::GameObject* card = &Box(scene, view->form, "Card", {0.1f, 0.09f, 0.2f, 0.98f})->GetGameObject();
  view->card = Place(card, {0.5f, 0.5f}, {0, 0}, CardSize);

  Engine::Text* title = Caption(scene, card, "Title", "Your privacy", 32, TextAnchor::MiddleCenter);
  title->Bold = true;
  Place(&title->GetGameObject(), {0.5f, 0.5f}, {0, 245}, {540, 44});
  Engine::Text* intro = Caption(scene, card, "Intro",
                                "Glimb.IO and its advertising partners would like your consent to use your data for the "
                                "purposes below. You can change your answer at any time in the settings.",
                                15, TextAnchor::MiddleCenter, Soft);
  Place(&intro->GetGameObject(), {0.5f, 0.5f}, {0, 192}, {540, 56});

  const auto& purposes = Platform::SimulatedConsentSdk::Purposes();
  // The row number is also the index into `choices`, `switches` and `marks`, so Purposes() has to
  // list exactly PurposeCount entries: ShowChoices dereferences every slot.
  for (std::size_t i = 0; i < purposes.size(); ++i) {
    // Rows are 80 units apart: 120, 40, -40, -120. A fifth row at -200 would run into the buttons
    // at -230.
    const float y = 120.0f - 80.0f * static_cast<float>(i);
    Engine::Button* toggle = TapButton(scene, card, "Switch", "", Off, [view, i] {
      view->choices[i] = !view->choices[i];
      view->ShowChoices();
    });
    Place(&toggle->GetGameObject(), {0.5f, 0.5f}, {-250, y}, {44, 44});
    view->switches[i] = toggle->GetGameObject().GetComponent<Engine::Image>();
    // The tick is written into the button's own text, looked up by name, so "Label" has to match
    // the child that TapButton creates.
    view->marks[i] = toggle->GetGameObject().FindChild("Label")->GetComponent<Engine::Text>();
    Engine::Text* name = Caption(scene, card, "Purpose", purposes[i].title, 17, TextAnchor::UpperLeft);
    name->Bold = true;
    Place(&name->GetGameObject(), {0.5f, 0.5f}, {25, y + 22}, {490, 24});
    Engine::Text* description = Caption(scene, card, "Description", purposes[i].description, 13, TextAnchor::UpperLeft, Soft);
    Place(&description->GetGameObject(), {0.5f, 0.5f}, {25, y - 14}, {490, 44});
  }

  // Makes a click handler. With `all` set, the answer is filled with `value` whatever the switches
  // say; otherwise `value` is ignored and the switches are sent as they stand. It works on a copy,
  // so the view's own choices are not altered.
  const auto submit = [view](bool all, bool value) {
    return [view, all, value] {
      Choices answer = view->choices;
      if (all) answer.fill(value);
      view->consent->SubmitForm(answer);
    };
  };
  const struct {
    const char* name;
    const char* text;
    float x;
    Color colour;
    std::function<void()> onClick;
  } buttons[] = {{"RejectAllButton", "Reject all", -190, Off, submit(true, false)},
                 {"ConfirmButton", "Confirm choices", 0, {0.18f, 0.55f, 0.95f, 1}, submit(false, false)},
                 {"AcceptAllButton", "Accept all", 190, On, submit(true, true)}};
  for (const auto& b : buttons) Place(&TapButton(scene, card, b.name, b.text, b.colour, b.onClick)->GetGameObject(), {0.5f, 0.5f}, {b.x, -230}, {176, 54});

  // Only the child is hidden. The root, which carries the view, stays active so that LateUpdate
  // can bring the form up later.
  view->form->SetActive(false);
  return view;
}

void ConsentFormView::LateUpdate() {
  const bool showing = consent->FormShowing();
  // Runs ahead of the early return, so the card follows a window resized while the form is open
  // and is already fitted when the form first appears.
  if (showing) FitCard();
  if (showing == form->ActiveSelf()) return;
  if (showing) {
    // Each opening starts from the stored answer, which drops flips left over from an earlier
    // showing.
    choices = consent->StoredChoices();
    ShowChoices();
  }
  form->SetActive(showing);
}

void ConsentFormView::FitCard() {
  const Engine::Rect safe = UI::OrientationController::SafeArea();
  const std::array<float, 6> screen{static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height()),
                                    safe.x, safe.y, safe.width, safe.height};
  // `fittedFor` starts as zeros, so the first call with a real window goes through. Comparing
  // floats exactly is enough, because the same inputs give the same values.
  if (screen == fittedFor) return;
  fittedFor = screen;
  // Pixels to canvas units; the canvas origin is its centre.
  const float k = canvas->ScaleFactor();
  const Engine::Vector2 half = canvas->Size() * 0.5f;
  const Engine::Vector2 room{safe.width / k - 2.0f * Margin, safe.height / k - 2.0f * Margin};
  // A safe area of 410 by 800 units leaves room for 386 by 776, so the scale is 386 / 580, about
  // 0.67. The floor of zero keeps a window smaller than its margins from giving a negative scale,
  // which would mirror the card.
  const float scale = std::max(0.0f, std::min({1.0f, room.x / CardSize.x, room.y / CardSize.y}));
  // With a scale factor of 1, a canvas 1280 wide and a safe area from 100 to 1280, the safe centre
  // is 690 and the card moves to 690 - 640 = 50.
  card->AnchoredPosition = {(safe.x + safe.width / 2.0f) / k - half.x, (safe.y + safe.height / 2.0f) / k - half.y};
  card->GetTransform().SetLocalScale({scale, scale, 1.0f});
}

void ConsentFormView::ShowChoices() {
  for (std::size_t i = 0; i < choices.size(); ++i) {
    switches[i]->Tint = choices[i] ? On : Off;
    marks[i]->SetText(choices[i] ? "\u2713" : "");
  }
}

}  // namespace Ads
