/*
 * Assembles a full-screen notice from scene objects: a stretched root with a canvas group, a dark
 * dim over the whole root, and a centred card with a title, a message and a retry button. The
 * canvas group and the button are then handed to the panel component on the root, which is
 * returned to the caller.
 */
#include "Scenes/NoInternetPanelBuilder.h"

#include "Art/BasicShapes.h"
#include "Scenes/UiParts.h"
#include "UI/NoInternetPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Scenes {

using namespace UiParts;

UI::NoInternetPanel* BuildNoInternetPanel(Engine::Scene& scene, Engine::GameObject* root) {
  Engine::GameObject* panelObject = scene.CreateObject("NoInternetPanel", root);
  Stretch(panelObject);
  auto* group = panelObject->AddComponent<Engine::CanvasGroup>();
  // Dark enough that the frozen arena behind reads as out of play; it takes every touch.
  Engine::GameObject* dimObject = scene.CreateObject("Dim", panelObject);
  Stretch(dimObject);
  auto* dim = dimObject->AddComponent<Engine::Image>();
  dim->SpriteSource = Art::BasicShapes::Get().White;
  dim->Tint = {0.03f, 0.02f, 0.08f, 0.92f};

  // Created after the dim under the same parent, so the card is drawn in front of it. Offsets
  // count from the card's centre, whose half height is 150: the title covers y 60 to 120, the
  // message -5 to 55, the button -102 to -38.
  Engine::GameObject* window = scene.CreateObject("Card", panelObject);
  Rect(window, {0.5f, 0.5f}, {0, 0}, {480, 300});
  auto* card = window->AddComponent<Engine::Image>();
  card->SpriteSource = Art::BasicShapes::Get().White;
  card->Tint = Panel;

  Engine::GameObject* title = scene.CreateObject("Title", window);
  Rect(title, {0.5f, 0.5f}, {0, 90}, {460, 60});
  Label(title, "No Internet", 44, Engine::TextAnchor::MiddleCenter)->Bold = true;
  Engine::GameObject* message = scene.CreateObject("Message", window);
  Rect(message, {0.5f, 0.5f}, {0, 25}, {440, 60});
  Label(message, "Check Your Internet Connection", 24, Engine::TextAnchor::MiddleCenter, InkSoft);
  Engine::Button* retry = MakeButton(scene, window, "RetryButton", "RETRY", {0.5f, 0.5f}, {0, -70}, {260, 64}, Accent, "", {});

  // The parts are wired before the panel wakes.
  panelObject->SetActive(false);
  auto* panel = panelObject->AddComponent<UI::NoInternetPanel>();
  panel->group = group;
  panel->retryButton = retry;
  // Activation lets Awake run, so a new reference that Awake needs must be assigned above this
  // line.
  panelObject->SetActive(true);
  return panel;
}

}  // namespace Scenes
