/*
 * Assembles the theme page's objects under the canvas root and passes pointers to them into one
 * ThemeSelectionScreen, which works with them from then on. The page object stays inactive while
 * it is wired and is activated as the last step. Control comes back here through the
 * onThemeApplied callback, which recolours the arena's walls and the camera's background for a
 * theme index. The stage floor is the one object created outside the page, as it lies in the
 * world.
 */
#include "Scenes/ThemesPageBuilder.h"

#include "Art/BasicShapes.h"
#include "Art/IconArt.h"
#include "Art/Library.h"
#include "Art/ThemePageArt.h"
#include "UI/ThemeSelectionScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Scenes {
namespace {

using namespace UiParts;
using Engine::GameObject;

constexpr float GridSpacing = 12.0f;
// The floor under the preview stage beside the arena, wide enough for the camera to follow the
// preview snake across the whole stage.
constexpr Engine::Vector2 StageCentre{200.0f, 0.0f};
constexpr Engine::Vector2 StageFloorSize{80.0f, 60.0f};

// Tiled drawing repeats the sprite over the size: 80 by 60 around (200, 0) covers x from 160 to
// 240 and y from -30 to 30. The floor gets no sprite here and starts inactive; the screen receives
// the renderer.
Engine::SpriteRenderer* BuildStageFloor(Engine::Scene& scene) {
  GameObject* object = scene.CreateObject("PreviewStageFloor");
  object->GetTransform().SetPosition({StageCentre.x, StageCentre.y, 0.0f});
  auto* tiles = object->AddComponent<Engine::SpriteRenderer>();
  tiles->DrawMode = Engine::SpriteDrawMode::Tiled;
  tiles->Size = StageFloorSize;
  object->SetActive(false);
  return tiles;
}

// Every image gets the same centred 100 by 100 rectangle; anything beyond sprite and tint is set
// by the caller, as the window frame does.
Engine::Image* Plain(Engine::Scene& scene, GameObject* parent, const char* name, const Engine::Sprite* sprite, Engine::Color tint) {
  GameObject* object = scene.CreateObject(name, parent);
  Rect(object, {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto* image = object->AddComponent<Engine::Image>();
  image->SpriteSource = sprite;
  image->Tint = tint;
  return image;
}

}  // namespace

ThemesPageBuilder ThemesPageBuilder::Build(Engine::Scene& scene, GameObject* root, const MainScene& arena, const Command& send) {
  ThemesPageBuilder built;
  built.Panel = Page(scene, root, "ThemesPage");
  GameObject* page = &built.Panel->GetGameObject();
  // Built inactive so the screen's Awake sees its references.
  page->SetActive(false);
  auto* screen = page->AddComponent<UI::ThemeSelectionScreen>();
  built.Screen = screen;
  const Art::ThemePageArt& art = Art::ThemePageArt::Get();

  // The masks take the touches that would otherwise reach the menu's buttons under the page.
  for (const char* name : {"MaskTop", "MaskBottom", "MaskLeft", "MaskRight"}) {
    // The push order fixes the indices in maskPieces: top, bottom, left, right.
    screen->maskPieces.push_back(Plain(scene, page, name, Art::BasicShapes::Get().White, Art::ThemePageArt::PageColour));
  }
  GameObject* window = scene.CreateObject("PreviewWindow", page);
  screen->previewWindow = Rect(window, {0.5f, 0.5f}, {0, 0}, {100, 100});
  // Rounds the window's corners in the colour of the picture around it.
  screen->previewFrame = Plain(scene, page, "WindowFrame", art.TileCorners, Art::ThemePageArt::PageColour);
  screen->previewFrame->Type = Engine::ImageType::Sliced;
  // Without its centre the sliced sprite draws just its border, so the arena stays visible through
  // the window.
  screen->previewFrame->FillCenter = false;
  screen->previewFrame->RaycastTarget = false;

  GameObject* title = scene.CreateObject("PageTitle", page);
  screen->pageTitle = Rect(title, {0.5f, 0.5f}, {0, 0}, {400, 44});
  Label(title, "THEMES", 36, Engine::TextAnchor::MiddleCenter, Accent);

  GameObject* grid = scene.CreateObject("ThemeGrid", page);
  screen->grid = Rect(grid, {0.5f, 0.5f}, {0, 0}, {100, 100});
  grid->AddComponent<Engine::GridLayoutGroup>()->Spacing = {GridSpacing, GridSpacing};

  Engine::Button* close = MakeIconButton(scene, page, "CloseButton", Art::Icons::Get().Close, {0, 1}, {16, -16}, {64, 64}, UiParts::Panel,
                                         "CloseThemes", send);
  // Has to follow MakeIconButton, because it reads the top-left anchor and the (16, -16) position
  // set there.
  KeepInSafeArea(&close->GetGameObject());

  screen->themes = Art::Library::Get().ThemeSprites;
  screen->arenaRenderer = arena.Floor;
  screen->previewStageFloor = BuildStageFloor(scene);
  screen->camera = arena.Camera;
  // The walls and the camera are captured by value because the callback outlives the `arena`
  // reference. The pointed-to objects must live as long as the callback can run, and `index` must
  // be a valid position in Themes, since it is not checked.
  screen->onThemeApplied = [walls = arena.Walls, camera = arena.Camera](int index) {
    const Art::ThemeArt::Theme& theme = Art::Library::Get().Themes[static_cast<std::size_t>(index)];
    for (Engine::SpriteRenderer* wall : walls) wall->Tint = theme.BorderColor;
    camera->Background = theme.OutsideColor;
  };
  screen->selectionFrame = art.Frame;
  screen->tileCorners = art.TileCorners;
  screen->cornersColor = Art::ThemePageArt::PageColour;
  screen->pageBackground = art.Background;
  screen->tickSprite = Art::Icons::Get().Check;
  page->SetActive(true);
  return built;
}

}  // namespace Scenes
