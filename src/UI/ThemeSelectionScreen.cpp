/*
 * Builds a grid of theme buttons and puts the chosen theme on the arena floor and the preview
 * floor as a repeating tile. Awake counts the themes and applies the saved one before building the
 * buttons; a tap goes through Select, which stores the choice, applies it and moves the selection
 * marks. FitGrid lays out the grid, window, title and masks, and runs on enabling, on opening, on
 * a layout event or when LateUpdate sees a new canvas size. Painting the masks leaves a flag that
 * makes LateUpdate tint the corners.
 */
#include "UI/ThemeSelectionScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Gameplay/MatchSession.h"
#include "Settings/StoredSettings.h"
#include "UI/OrientationController.h"
#include "UI/SlicedSprite.h"
#include "UI/ThemeGridFit.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace UI {
namespace {

using Engine::Vector2;
using Keys = Settings::PlayerPrefsKeys;

constexpr float FrameOutset = 6.0f;
constexpr float CornersOutset = 1.0f;
constexpr float TickSide = 30.0f;
constexpr float TickInset = 4.0f;
// Keeps the tile height above zero, since PutOnFloor divides by it.
constexpr float MinTileUnits = 0.01f;

// A rectangle given by its lower left corner and size, placed centred on the parent's centre.
void PlaceCentred(Engine::RectTransform& rect, Engine::Rect area) {
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.Pivot = {0.5f, 0.5f};
  // Turns the lower left corner into a centre: an area at (-200, -100) of 400 by 50 is placed at
  // (0, -75).
  rect.AnchoredPosition = {area.x + area.width / 2.0f, area.y + area.height / 2.0f};
  rect.SizeDelta = {area.width, area.height};
}

// A child image stretched over its parent, `outset` units beyond it on every side, taking no touches.
Engine::Image* Overlay(Engine::Scene& scene, Engine::GameObject& parent, const char* name, float outset) {
  Engine::GameObject* object = scene.CreateObject(name, &parent);
  auto* rect = object->AddComponent<Engine::RectTransform>();
  rect->SetAnchors({0, 0}, {1, 1});
  // With anchors on the parent's corners this is added to the parent's size, so twice the outset
  // gives one outset on each side.
  rect->SizeDelta = {2.0f * outset, 2.0f * outset};
  auto* image = object->AddComponent<Engine::Image>();
  image->RaycastTarget = false;
  return image;
}

}  // namespace

// An index outside the list reads as the first theme. The upper bound is tested only once a
// positive count is known, so code that indexes with the result checks the range again.
int ThemeSelectionScreen::SavedIndex() {
  const int saved = Settings::Read(Keys::ArenaTheme);
  if (saved < 0) return 0;
  if (themeCount > 0 && saved >= themeCount) return 0;
  return saved;
}

void ThemeSelectionScreen::ResetStatics() {
  // A negative count means that no list has been counted yet, which turns off the upper bound in
  // SavedIndex.
  themeCount = -1;
  PreviewHeadOffset = {2.2f, 0.0f};
}

void ThemeSelectionScreen::Awake() {
  // Nulls go first because positions in the list serve as the saved index, the button number and
  // the count; removing one later would shift them all.
  std::erase(themes, nullptr);
  themeCount = static_cast<int>(themes.size());
  ApplyTheme(SavedIndex(), worldUnitsPerTile);
  Build();
}

void ThemeSelectionScreen::OnEnable() {
  // Token 0 means not subscribed, which prevents a second subscription. The callback holds this
  // object's pointer, so it must be dropped on disabling or destruction.
  if (layoutToken == 0) layoutToken = OrientationController::LayoutChanged.Subscribe([this] { FitGrid(); });
  FitGrid();
}

void ThemeSelectionScreen::OnDisable() {
  OrientationController::LayoutChanged.Unsubscribe(layoutToken);
  layoutToken = 0;
}

void ThemeSelectionScreen::OnDestroy() { OnDisable(); }

void ThemeSelectionScreen::LateUpdate() {
  if (previewStageFloor) {
    // The theme page looks at the stage through its window, the skin page shows its snakes on it.
    const Gameplay::GameState state = Gameplay::MatchSession::Current().State();
    const bool shown = state == Gameplay::GameState::Themes || state == Gameplay::GameState::Skins;
    if (previewStageFloor->GetGameObject().ActiveSelf() != shown) previewStageFloor->GetGameObject().SetActive(shown);
  }
  const Vector2 half = OrientationController::CanvasHalfSize();
  // Catches a canvas size that changed without a layout event. It comes before the head offset,
  // which reads the window and canvas size that FitGrid sets.
  if (half.x != fittedCanvas.x || half.y != fittedCanvas.y) FitGrid();
  UpdatePreviewHeadOffset();
  if (tintPending) TintCorners();
}

// Build returns at once if the buttons exist. It comes before FitGrid so that new buttons are laid
// out on the same call.
void ThemeSelectionScreen::Open() {
  Build();
  FitGrid();
  RefreshSelection();
}

void ThemeSelectionScreen::ApplyTheme(int index, float unitsPerTile) {
  if (!arenaRenderer || themes.empty()) return;
  // An index out of range falls back to the first theme, and the callback below is given the index
  // really used.
  if (index < 0 || index >= static_cast<int>(themes.size())) index = 0;
  const Engine::Sprite* theme = themes[static_cast<std::size_t>(index)];
  if (!theme) return;
  float u = std::max(unitsPerTile, MinTileUnits);
  if (index == 0) u *= theme1PatternScale;
  PutOnFloor(theme->SharedTexture(), u);
  if (onThemeApplied) onThemeApplied(index);
}

// Unlike ApplyTheme it neither scales the tile size nor reports a theme, as the texture has no
// index in the list.
void ThemeSelectionScreen::ApplyTexture(const std::shared_ptr<Engine::Texture>& texture, float unitsPerTile) {
  if (!arenaRenderer || !texture) return;
  PutOnFloor(texture, std::max(unitsPerTile, MinTileUnits));
}

// One tile is `tileHeight` world units high and as wide as the texture's proportions make it: the
// tile sprite takes the whole texture at height / tileHeight pixels per unit.
void ThemeSelectionScreen::PutOnFloor(const std::shared_ptr<Engine::Texture>& texture, float tileHeight) {
  const float width = static_cast<float>(texture->Width());
  const float height = static_cast<float>(texture->Height());
  // A 512 by 256 texture with a tile height of 4 gives 64 pixels per unit, so a tile of 8 by 4
  // units. Width stands in for a height below one pixel.
  const float pixelsPerUnit = (height < 1.0f ? width : height) / tileHeight;
  // This member owns the sprite while the renderers hold bare pointers. Replacing it lets go of
  // the previous tile, so both renderers must be pointed at the new one straight away.
  floorTile = std::make_shared<Engine::Sprite>("ArenaFloorTile", texture, Engine::Rect{0, 0, width, height}, Vector2{0.5f, 0.5f},
                                               pixelsPerUnit);
  arenaRenderer->SpriteSource = floorTile.get();
  if (previewStageFloor) previewStageFloor->SpriteSource = floorTile.get();
}

void ThemeSelectionScreen::Select(int index) {
  // Written first because RefreshSelection reads the choice back through SavedIndex. The stored
  // index counts from 0 while the logged number counts from 1.
  Settings::Write(Keys::ArenaTheme, index);
  Engine::PlayerPrefs::Save();
  ApplyTheme(index, worldUnitsPerTile);
  RefreshSelection();
  if (OrientationController::LogSettingChange) OrientationController::LogSettingChange(Keys::ArenaTheme.Name, std::to_string(index + 1));
}

void ThemeSelectionScreen::Build() {
  // The flag is set only past this test, so a call made before the grid or themes are there leaves
  // a later call free to build.
  if (built || !grid || themes.empty()) return;
  built = true;
  Engine::Scene& scene = GetScene();
  for (std::size_t i = 0; i < themes.size(); ++i) {
    const std::string name = "Theme" + std::to_string(i + 1);
    Engine::GameObject* object = scene.CreateObject(name, &grid->GetGameObject());
    object->AddComponent<Engine::RectTransform>();
    object->AddComponent<Engine::Image>()->SpriteSource = themes[i];
    // The index is captured by value, so each button keeps its own number after the loop moves on.
    object->AddComponent<Engine::Button>()->OnClick.AddListener([this, i] { Select(static_cast<int>(i)); });

    if (tileCorners) {
      Engine::Image* rounded = Overlay(scene, *object, "Corners", CornersOutset);
      rounded->SpriteSource = tileCorners;
      rounded->Type = Engine::ImageType::Sliced;
      rounded->Tint = cornersColor;
      corners.push_back(rounded);
    }
    Engine::Image* frame = Overlay(scene, *object, "Frame", FrameOutset);
    frame->SpriteSource = selectionFrame;
    frame->Type = HasSliceBorder(selectionFrame) ? Engine::ImageType::Sliced : Engine::ImageType::Simple;
    // The centre is left open so that the theme picture shows through the selection frame.
    frame->FillCenter = false;
    frame->Tint = selectionColor;
    frames.push_back(frame);

    Engine::GameObject* tick = nullptr;
    if (tickSprite) {
      tick = scene.CreateObject("Tick", object);
      auto* rect = tick->AddComponent<Engine::RectTransform>();
      rect->SetAnchors({1, 1}, {1, 1});
      rect->Pivot = {1, 1};
      rect->AnchoredPosition = {-TickInset, -TickInset};
      rect->SizeDelta = {TickSide, TickSide};
      auto* image = tick->AddComponent<Engine::Image>();
      image->SpriteSource = tickSprite;
      image->PreserveAspect = true;
      image->RaycastTarget = false;
    }
    // Pushed even when null, to keep ticks in step with frames: RefreshSelection uses one index
    // for both.
    ticks.push_back(tick);
  }
  RefreshSelection();
}

void ThemeSelectionScreen::RefreshSelection() {
  // Also keeps the clamp below from getting an upper bound of -1.
  if (frames.empty()) return;
  const int selected = std::clamp(SavedIndex(), 0, static_cast<int>(frames.size()) - 1);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const bool on = static_cast<int>(i) == selected;
    frames[i]->GetGameObject().SetActive(on);
    if (ticks[i]) ticks[i]->SetActive(on);
  }
}

// Gives up quietly while the grid, its layout component or a positive canvas size is lacking. Past
// those tests it records the canvas size, which stops LateUpdate from fitting again until the size
// changes.
void ThemeSelectionScreen::FitGrid() {
  if (!grid) return;
  auto* layout = grid->GetGameObject().GetComponent<Engine::GridLayoutGroup>();
  if (!layout) return;
  const Vector2 half = OrientationController::CanvasHalfSize();
  if (half.x <= 0.0f || half.y <= 0.0f) return;
  fittedCanvas = half;
  const float spacing = layout->Spacing.x;
  if (!previewWindow) {
    FitGridAlone(half, spacing);
    return;
  }
  const bool portrait = OrientationController::IsPortraitLayout();
  const float safeTop = OrientationController::SafeTopInset();
  const ThemeGridFit::Page page =
      portrait ? ThemeGridFit::Portrait(half, safeTop, bottomReserve) : ThemeGridFit::Landscape(half, safeTop, bottomReserve);
  const Engine::Rect area = page.GridArea;
  const auto tiles = ThemeGridFit::BestTiles(static_cast<int>(themes.size()), portrait ? portraitColumns : landscapeColumns, area.width,
                                             area.height, spacing, maxTileSize);
  const float gridHeight = tiles.Side * static_cast<float>(tiles.Rows) + spacing * static_cast<float>(tiles.Rows - 1);
  // In portrait the rows hang from the top of their area, just under the window: an area top at
  // 100 and a grid 300 high give a centre at -50. In landscape they are centred in the area.
  const Vector2 centre = portrait ? Vector2{0.0f, area.y + area.height - gridHeight / 2.0f}
                                  : Vector2{area.x + area.width / 2.0f, area.y + area.height / 2.0f};
  PlaceGrid(static_cast<float>(tiles.Columns), static_cast<float>(tiles.Rows), tiles.Side, spacing, centre);

  PlaceCentred(*previewWindow, page.Window);
  previewWindow->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
  if (previewFrame) PlaceCentred(previewFrame->GetRectTransform(), page.Window);
  if (pageTitle) pageTitle->AnchoredPosition = {0.0f, page.TitleBase - safeTop};
  PlaceMasks(half, page.Window);
}

// Used when there is no preview window. With the title at 250, a canvas half height of 360 and a
// reserve of 60, the grid has 500 units from -300 to 200 and is centred at -50.
void ThemeSelectionScreen::FitGridAlone(Vector2 half, float spacing) {
  const bool portrait = OrientationController::IsPortraitLayout();
  const float bottom = bottomReserve - half.y;
  const float titleY = portrait ? portraitTitleY : landscapeTitleY;
  const float width = 2.0f * half.x - (portrait ? 50.0f : 120.0f);
  const float height = std::max(titleY - 50.0f - bottom, 100.0f);
  const auto tiles = ThemeGridFit::BestTiles(static_cast<int>(themes.size()), portrait ? portraitColumns : landscapeColumns, width,
                                             height, spacing, maxTileSize);
  PlaceGrid(static_cast<float>(tiles.Columns), static_cast<float>(tiles.Rows), tiles.Side, spacing, {0.0f, (titleY - 50.0f + bottom) / 2.0f});
}

void ThemeSelectionScreen::PlaceGrid(float columns, float rows, float side, float spacing, Vector2 centre) {
  auto* layout = grid->GetGameObject().GetComponent<Engine::GridLayoutGroup>();
  layout->Constraint = Engine::GridConstraint::FixedColumnCount;
  layout->ConstraintCount = static_cast<int>(columns);
  layout->CellSize = {side, side};
  layout->ChildAlignment = Engine::TextAnchor::MiddleCenter;
  // Spacing lies between buttons and not outside them: 4 columns of 90 with spacing 10 are 390
  // wide.
  const Vector2 size{side * columns + spacing * (columns - 1.0f), side * rows + spacing * (rows - 1.0f)};
  PlaceCentred(*grid, {centre.x - size.x / 2.0f, centre.y - size.y / 2.0f, size.x, size.y});
  // Comes last because the buttons are placed from the column count, cell size and rectangle set
  // above.
  layout->ApplyLayout();
}

// Four pieces cover the screen around the window: above, below, left and right of it.
void ThemeSelectionScreen::PlaceMasks(Vector2 half, Engine::Rect w) {
  if (maskPieces.size() < 4) return;
  // Reaches well past the canvas edge: half sizes of 640 and 360 give 1380. The upper and lower
  // pieces run the full width and the side pieces are just as high as the window, so they meet
  // without overlapping.
  const float o = 2.0f * std::max(half.x, half.y) + 100.0f;
  const float top = w.y + w.height;
  const Engine::Rect pieces[] = {{-o, top, 2.0f * o, o - top},
                                 {-o, -o, 2.0f * o, o + w.y},
                                 {-o, w.y, o + w.x, w.height},
                                 {w.x + w.width, w.y, o - w.x - w.width, w.height}};
  for (std::size_t i = 0; i < 4; ++i) {
    if (maskPieces[i]) PlaceCentred(maskPieces[i]->GetRectTransform(), pieces[i]);
  }
  // Follows the placing of the pieces, since the picture is cut according to their new positions
  // and sizes.
  PaintBackground(half);
}

// The head shows at `headAcross` of the window's width, half way up: that canvas point, in world
// units from the camera (the canvas's half height spans the camera's orthographic size).
void ThemeSelectionScreen::UpdatePreviewHeadOffset() {
  if (!previewWindow || !camera || fittedCanvas.y <= 0.0f) return;
  const Vector2 centre = previewWindow->AnchoredPosition;
  const Vector2 size = previewWindow->SizeDelta;
  const float across = std::clamp(headAcross, 0.0f, 1.0f);
  const Vector2 point{centre.x - size.x / 2.0f + across * size.x, centre.y};
  // With a canvas half height of 360 and an orthographic size of 5, a point 180 units right of the
  // centre becomes 2.5 world units. LateUpdate repeats this, so a change of camera size or window
  // is followed.
  PreviewHeadOffset = point * (camera->OrthographicSize / fittedCanvas.y);
}

}  // namespace UI
