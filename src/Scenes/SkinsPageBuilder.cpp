/*
 * Creates the skin page's fixed parts and hands them to the screen component, together with the
 * art it draws with and the match data it works on. Control runs from the buttons to the screen:
 * the arrows turn its pages and the select button confirms. The back button sends a command
 * through `send` instead, and the screen gets the same sender for its own use. The director is
 * also given the finished link back to the screen.
 */
#include "Scenes/SkinsPageBuilder.h"

#include "Art/BasicShapes.h"
#include "Art/IconArt.h"
#include "Art/SkinPageArt.h"
#include "Art/ThemePageArt.h"
#include "Core/MatchDirector.h"
#include "UI/SkinSelectionScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Scenes {

using namespace UiParts;

SkinsPageBuilder SkinsPageBuilder::Build(Engine::Scene& scene, Engine::GameObject* root, Core::MatchDirector& director, const Command& send) {
  SkinsPageBuilder built;
  built.Panel = Page(scene, root, "SkinsPage");
  Engine::GameObject* page = &built.Panel->GetGameObject();
  // The screen lays out and fills the page the first time it shows.
  auto* screen = page->AddComponent<UI::SkinSelectionScreen>();
  built.Screen = screen;
  // The arena and the two showcase members are passed by address, so the director must outlive the
  // page and later changes to them are seen here. The template is read once, at this point, so the
  // director must already have it.
  screen->arena = &director.Arena;
  screen->snakeTemplate = director.snakeTemplate;
  screen->showcaseSnakes = &director.ShowcaseSnakes;
  screen->showcaseTick = &director.ShowcaseTick;
  director.skinSelection = screen;

  const Art::SkinPageArt& art = Art::SkinPageArt::Get();
  screen->pillSprite = art.Pill;
  screen->dotSprite = art.Dot;
  screen->cardSprite = art.Card;
  screen->frameSprite = Art::ThemePageArt::Get().Frame;
  screen->stageBackground = art.Stage;
  screen->tickSprite = Art::Icons::Get().Check;
  screen->spotlightSprite = Art::BasicShapes::Get().Glow;

  Engine::GameObject* title = scene.CreateObject("Title", page);
  // Position zero is a placeholder here and for the arrows below, as the screen keeps these parts
  // and arranges them itself.
  screen->title = Rect(title, {0.5f, 0.5f}, {0, 0}, {400, 44});
  Label(title, "SKINS", 36, Engine::TextAnchor::MiddleCenter, Accent);

  const Art::Icons& icons = Art::Icons::Get();
  screen->previousButton = MakeIconButton(scene, page, "PreviousButton", icons.ArrowLeft, {0.5f, 0.5f}, {0, 0}, {52, 52}, UiParts::Panel, "", {});
  // The argument is a step: -1 goes back a page, 1 goes forward.
  screen->previousButton->OnClick.AddListener([screen] { screen->Page(-1); });
  screen->nextButton = MakeIconButton(scene, page, "NextButton", icons.ArrowRight, {0.5f, 0.5f}, {0, 0}, {52, 52}, UiParts::Panel, "", {});
  screen->nextButton->OnClick.AddListener([screen] { screen->Page(1); });
  Engine::Button* back = MakeIconButton(scene, page, "BackButton", icons.Back, {0, 1}, {16, -16}, {72, 64}, UiParts::Panel, "CloseSkins", send);
  KeepInSafeArea(&back->GetGameObject());
  // Kept inactive by the page: a tap on a card already saves.
  screen->selectButton = MakeButton(scene, page, "SelectButton", "SELECT", {0.5f, 0.0f}, {0, 16}, {220, 56}, Accent, "", {});
  screen->selectButton->OnClick.AddListener([screen] { screen->ConfirmSelection(); });
  screen->sendCommand = send;
  return built;
}

}  // namespace Scenes
