#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/render/Sprite.h"

namespace Engine {
class Camera;
class GameObject;
class Image;
class RectTransform;
class SpriteRenderer;
class Texture;
}  // namespace Engine

namespace UI {

// The arena floor themes and the theme page of the menu. At creation it drops missing theme
// images and puts the saved theme on the arena floor; the page shows one button per theme in a
// grid and a window through which the live arena is seen with the preview snake, and a tap on a
// button applies and stores that theme at once. The floor under the preview stage wears the same
// theme and shows while this page or the skin page is open. The skin page uses `ApplyTheme` and
// `ApplyTexture` for the floor under its snakes.
class ThemeSelectionScreen : public Engine::Component {
 public:
  // The stored theme, 0 when it is negative or, once the themes are counted, past the last one.
  static int SavedIndex();
  // Themes left after missing images were dropped; -1 until a screen was created.
  static int ThemeCount() { return themeCount; }
  // Where on screen the preview snake's head is to appear, as an offset from the camera in world
  // units; the director keeps the camera at the head minus this while the page is open.
  static inline Engine::Vector2 PreviewHeadOffset{2.2f, 0.0f};
  static void ResetStatics();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

  // Builds the grid if needed, lays the page out and marks the stored theme.
  void Open();
  void ApplyTheme(int index) { ApplyTheme(index, worldUnitsPerTile); }
  // Theme `index` (0 when out of range) on the floor, one tile `unitsPerTile` world units high.
  void ApplyTheme(int index, float unitsPerTile);
  // Any texture on the floor the same way.
  void ApplyTexture(const std::shared_ptr<Engine::Texture>& texture, float unitsPerTile);
  // Stores theme `index`, puts it on the floor and marks it.
  void Select(int index);
  void FitGrid();

  std::vector<const Engine::Sprite*> themes;
  Engine::SpriteRenderer* arenaRenderer = nullptr;
  Engine::SpriteRenderer* previewStageFloor = nullptr;
  Engine::Camera* camera = nullptr;
  // Called after theme `index` went on the floor, for the scene to colour the rest of the arena to match.
  std::function<void(int index)> onThemeApplied;
  float worldUnitsPerTile = 4.0f;
  float theme1PatternScale = 1.1f;
  Engine::RectTransform* grid = nullptr;
  const Engine::Sprite* selectionFrame = nullptr;
  Engine::Color selectionColor{1.0f, 0.85f, 0.2f, 1.0f};
  int landscapeColumns = 7;
  int portraitColumns = 4;
  Engine::RectTransform* previewWindow = nullptr;
  Engine::Image* previewFrame = nullptr;
  std::vector<Engine::Image*> maskPieces;
  Engine::RectTransform* pageTitle = nullptr;
  const Engine::Sprite* tileCorners = nullptr;
  // Tint of the rounded corners until a page background is painted and they take its colours.
  Engine::Color cornersColor = Engine::Color::White();
  const Engine::Sprite* tickSprite = nullptr;
  // The picture shown around the window, as if stretched over the whole screen; its pixels must
  // stay readable for the corners to take its colours.
  std::shared_ptr<Engine::Texture> pageBackground;
  float headAcross = 0.72f;
  float landscapeTitleY = 240.0f;
  float portraitTitleY = 390.0f;
  float bottomReserve = 110.0f;
  float maxTileSize = 200.0f;

 private:
  void Build();
  void RefreshSelection();
  void PutOnFloor(const std::shared_ptr<Engine::Texture>& texture, float tileHeight);
  void FitGridAlone(Engine::Vector2 half, float spacing);
  void PlaceGrid(float columns, float rows, float side, float spacing, Engine::Vector2 centre);
  void PlaceMasks(Engine::Vector2 half, Engine::Rect window);
  void PaintBackground(Engine::Vector2 half);
  void TintCorners();
  void UpdatePreviewHeadOffset();

  static inline int themeCount = -1;

  std::vector<Engine::Image*> frames;
  std::vector<Engine::GameObject*> ticks;
  std::vector<Engine::Image*> corners;
  // One picture over each mask piece, showing the part of the background under it.
  std::vector<Engine::Image*> backgroundPieces;
  std::vector<std::shared_ptr<Engine::Sprite>> backgroundSprites;
  bool tintPending = false;
  std::shared_ptr<Engine::Sprite> floorTile;
  bool built = false;
  Engine::Vector2 fittedCanvas{-1.0f, -1.0f};
  int layoutToken = 0;
};

}  // namespace UI
