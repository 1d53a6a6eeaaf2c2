/*
 * Places pooled snakes and sprites in the world so that they line up with the page's canvas
 * layout. EnsurePool makes them, inactive, and has to run before TickSnakes, which relies on the
 * sprites being there. While the page shows, TickSnakes turns canvas positions into world ones
 * round the camera, draws the preview and then lends pool slots to the cells in view. A slot
 * remembers the skin it wears, so a skin is applied again only after a change or after the slot
 * was parked; HideShowcase parks the whole set.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "Customization/SkinCatalog.h"
#include "Gameplay/Arena.h"
#include "Gameplay/SnakeActor.h"
#include "Gameplay/SnakeTemplate.h"
#include "UI/OrientationController.h"
#include "UI/SkinSelectionScreen.h"
#include "UI/SlicedSprite.h"
#include "UI/ThemeSelectionScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextMesh.h"

// The page's world-space part: the showcase snakes swimming on their cards, the large preview and
// the floor under them.
namespace UI {
namespace {

// Pixel height of a theme tile when its theme has no image.
constexpr float DefaultThemeHeight = 256.0f;
// The screen height at which a theme tile shows at its own pixel size.
constexpr float ReferenceScreenHeight = 1080.0f;

using Engine::Vector2;
using Gameplay::SnakeActor;

void HideNamePlate(SnakeActor& snake) {
  if (snake.NamePlate) snake.NamePlate->GetGameObject().SetActive(false);
}

// Keeps `snake` on `target` and wiggles its head round `heading`, out of step with its neighbours
// by `phase`.
void Swim(SnakeActor& snake, Vector2 target, float heading, float scale, float phase, float length) {
  snake.SetShowcaseLength(std::max(length, 0.4f));
  const Vector2 offset = target - snake.HeadPosition;
  if (offset.x * offset.x + offset.y * offset.y > 1e-8f) snake.Translate(offset.x, offset.y);
  snake.ReleaseSegments();
  snake.Scale = scale;
  snake.TurnRate = 300.0f;
  // The head sways 14 degrees either way about once in 2.9 seconds of game time; neighbouring
  // cells, whose phases differ by 1, are 0.9 radians apart.
  snake.TargetHeading = heading + 14.0f * std::sin(0.9f * phase + 2.2f * Engine::Time::GameTime());
  snake.Tick();
  HideNamePlate(snake);
}

// Moves `renderer` to `position` and fits its image to `size`: nine-sliced images are drawn at that
// size, the others stretched to it. Without an image it stays hidden.
void Cover(Engine::SpriteRenderer* renderer, Vector2 position, Vector2 size, Engine::Color colour) {
  if (!renderer || !renderer->SpriteSource) return;
  Engine::Transform& transform = renderer->GetGameObject().GetTransform();
  transform.SetPosition({position.x, position.y, 0.0f});
  // A sliced image gets its size directly, so its scale must go back to one or the border would be
  // stretched. Other images are scaled instead: a 2-unit sprite asked to cover 4 units gets scale
  // 2.
  if (renderer->DrawMode == Engine::SpriteDrawMode::Sliced) {
    renderer->Size = size;
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
  } else {
    const Vector2 full = renderer->SpriteSource->Size();
    transform.SetLocalScale({size.x / std::max(0.001f, full.x), size.y / std::max(0.001f, full.y), 1.0f});
  }
  renderer->Tint = colour;
  renderer->GetGameObject().SetActive(true);
}

// Does nothing for a null or already inactive snake, so it can be called for idle slots on each
// frame.
void Park(SnakeActor* snake) {
  if (!snake || !snake->GetGameObject().ActiveSelf()) return;
  snake->ReleaseSegments();
  snake->GetGameObject().SetActive(false);
}

}  // namespace

// While the page shows, the stage floor wears `pageBackground`, or else the saved theme with tiles
// sized to the view (`skinsPatternScale` times the theme's pixel size on a 1080-pixel-high
// screen); when it hides, the saved theme goes back at its normal size.
void SkinSelectionScreen::ShowSkinsTheme(bool show) {
  if (!themeScreen) return;
  if (!show) {
    themeScreen->ApplyTheme(ThemeSelectionScreen::SavedIndex());
    return;
  }
  if (pageBackground) {
    themeScreen->ApplyTexture(pageBackground, pageBackgroundTile);
    return;
  }
  const std::vector<const Engine::Sprite*>& themes = themeScreen->themes;
  // With no themes the upper bound becomes 0, so the clamp stays valid; the lookup below then
  // gives null and the default height is used.
  const int index = std::clamp(ThemeSelectionScreen::SavedIndex(), 0, std::max(static_cast<int>(themes.size()) - 1, 0));
  const Engine::Camera* camera = GetScene().MainCamera();
  const float units = camera ? 2.0f * camera->OrthographicSize : themeScreen->worldUnitsPerTile;
  const Engine::Sprite* theme = index < static_cast<int>(themes.size()) ? themes[static_cast<std::size_t>(index)] : nullptr;
  const float height = theme ? static_cast<float>(theme->GetTexture().Height()) : DefaultThemeHeight;
  // With an orthographic size of 5 the view is 10 units high, so a 256-pixel theme at scale 1.3
  // gets tiles of 10 * 256 * 1.3 / 1080, about 3.1 units.
  themeScreen->ApplyTheme(index, units * height * skinsPatternScale / ReferenceScreenHeight);
}

// Returns null without a template. Score, heading and the preview flags are set before Initialize
// so that it already finds them; the snake is handed back inactive, to be woken by the tick that
// first needs it.
SnakeActor* SkinSelectionScreen::NewSnake(int score) const {
  if (!snakeTemplate) return nullptr;
  SnakeActor* snake = snakeTemplate->Clone(GetScene(), arena);
  if (const Engine::Camera* camera = GetScene().MainCamera()) {
    const Engine::Vector3 at = camera->GetTransform().Position();
    snake->HeadPosition = {at.x, at.y};
  }
  snake->Score = score;
  snake->Heading = snake->TargetHeading = 270.0f;
  snake->SetDisplayName("");
  snake->IsPlayer = true;
  snake->IsPreview = true;
  snake->Initialize();
  HideNamePlate(*snake);
  snake->GetGameObject().SetActive(false);
  return snake;
}

// The draw mode chosen here decides how Cover later sizes the sprite. A null sprite is accepted:
// the renderer then stays hidden, as Cover skips it.
Engine::SpriteRenderer* SkinSelectionScreen::NewSprite(const char* name, const Engine::Sprite* sprite, int sortingOrder) const {
  Engine::GameObject* object = GetScene().CreateObject(name);
  auto* renderer = object->AddComponent<Engine::SpriteRenderer>(sprite, Engine::Color::White(), sortingOrder);
  if (HasSliceBorder(sprite)) renderer->DrawMode = Engine::SpriteDrawMode::Sliced;
  object->SetActive(false);
  return renderer;
}

// Can be called again after a layout change: existing objects are kept and the pool grows but does
// not shrink.
void SkinSelectionScreen::EnsurePool() {
  if (!backdrop) {
    backdrop = NewSprite("SkinPageBackdrop", stageBackground, 50);
    spotlight = NewSprite("SkinSpotlight", spotlightSprite, 60);
    floorGlow = NewSprite("SkinSpotlightFloor", spotlightSprite, 61);
  }
  if (!previewSnake && snakeTemplate) {
    previewSnake = NewSnake(previewScore);
    previewCard = NewSprite("SkinPreviewCard", cardSprite, CardSortingOrder);
    if (arena) Customization::SkinCatalog::ApplyTo(*previewSnake, skinIndex, *arena);
  }
  // Twice the visible cells, because a drag can show parts of two neighbouring pages: 4 columns by
  // 2 rows need 16 slots.
  const std::size_t wanted = static_cast<std::size_t>(2 * layout.columns * layout.rowsVisible);
  while (snakeTemplate && slots.size() < wanted) slots.push_back({NewSnake(snakeScore), -1, NewSprite("SkinCard", cardSprite, CardSortingOrder)});
}

void SkinSelectionScreen::HideShowcase() {
  for (Slot& slot : slots) {
    Park(slot.snake);
    // Forgetting the skin makes the next tick dress the snake again when the slot is reused.
    slot.skin = -1;
    slot.card->GetGameObject().SetActive(false);
  }
  Park(previewSnake);
  for (Engine::SpriteRenderer* sprite : {previewCard, backdrop, spotlight, floorGlow})
    if (sprite) sprite->GetGameObject().SetActive(false);
}

void SkinSelectionScreen::TickSnakes() {
  const Engine::Camera* camera = GetScene().MainCamera();
  if (!showing || !camera || !arena) return;
  const Engine::Vector3 eye = camera->GetTransform().Position();
  const Vector2 cameraAt{eye.x, eye.y};
  // World units per canvas unit: an orthographic size of 5 over a canvas half height of 540 gives
  // about 0.0093, so a 200-unit cell is about 1.85 world units high.
  const float wpu = camera->OrthographicSize / std::max(OrientationController::CanvasHalfSize().y, 1.0f);
  if (showcaseSnakes) showcaseSnakes->clear();
  TickPreview(cameraAt, wpu);

  const auto& items = Items();
  const int n = static_cast<int>(slots.size());
  // The first item of the leftmost page in view: scroll 1.4 with 8 items a page starts at 8.
  // Dragging before the first page gives a negative floor, which is held at 0.
  const int start = std::max(layout.PerPage() * static_cast<int>(std::floor(pager.scroll)), 0);
  // Bounded by both the list and the pool. If either is empty, end falls below start, so the loop
  // is skipped and the modulo by n is not reached with n at 0.
  const int end = std::min(static_cast<int>(items.size()) - 1, start + n - 1);
  // Slots are taken by list position modulo the pool, so a slot is used at most once a frame.
  for (Slot& slot : slots) slot.used = false;
  for (int i = start; i <= end; ++i) {
    const Vector2 c = layout.CellCenter(i, pager.scroll);
    if (!layout.ShowsCellAt(c.x)) continue;
    // An item keeps its slot while the pages scroll, so its snake need not be dressed again on the
    // way.
    Slot& slot = slots[static_cast<std::size_t>(i % n)];
    const int skin = items[static_cast<std::size_t>(i)];
    slot.used = true;
    slot.snake->GetGameObject().SetActive(true);
    if (slot.skin != skin) {
      slot.skin = skin;
      Customization::SkinCatalog::ApplyTo(*slot.snake, skin, *arena);
    }
    const Vector2 w = cameraAt + c * wpu;
    // The head sits below the cell's centre facing down, with the body trailing upwards. In a
    // 200-unit cell the head is 60 units below the centre and the 132-unit body ends about 72
    // above it, inside the card.
    Swim(*slot.snake, {w.x, w.y - 0.3f * wpu * layout.cellHeight}, 270.0f, snakeScale, static_cast<float>(i), 0.66f * wpu * layout.cellHeight);
    if (showcaseSnakes) showcaseSnakes->push_back(slot.snake);
    Cover(slot.card, w, {wpu * layout.cellWidth, wpu * layout.cellHeight}, skin == skinIndex ? selectedCardColor : cardColor);
  }
  // Slots whose cells are out of view are put away here, after the loop has marked the ones in
  // use.
  for (Slot& slot : slots) {
    if (slot.used) continue;
    Park(slot.snake);
    slot.skin = -1;
    slot.card->GetGameObject().SetActive(false);
  }
}

// Relies on the caller having checked the camera and arena. The backdrop is drawn even without a
// preview snake, 2 percent larger than the view.
void SkinSelectionScreen::TickPreview(Vector2 cameraAt, float wpu) {
  const float halfHeight = GetScene().MainCamera()->OrthographicSize;
  Cover(backdrop, cameraAt, {2.0f * halfHeight * Engine::Screen::Aspect() * 1.02f, 2.0f * halfHeight * 1.02f}, Engine::Color::White());
  if (!previewSnake) return;
  // A snake coming back from being parked is dressed again, so it wears the current choice.
  if (!previewSnake->GetGameObject().ActiveSelf()) {
    previewSnake->GetGameObject().SetActive(true);
    Customization::SkinCatalog::ApplyTo(*previewSnake, skinIndex, *arena);
  }
  const Engine::Rect& r = layout.previewRect;
  const Vector2 w = cameraAt + Vector2{r.x + r.width / 2.0f, r.y + r.height / 2.0f} * wpu;
  const bool tall = r.height > r.width;
  // A tall preview swims down and a wide one to the right, with the head off centre to balance the
  // body: in a 400-unit-wide area the head is 120 units right of the centre and the 248-unit body
  // ends about 128 left of it.
  const Vector2 head = tall ? Vector2{w.x, w.y - 0.2f * r.height * wpu} : Vector2{w.x + 0.3f * r.width * wpu, w.y};
  if (tall) {
    Swim(*previewSnake, head, 270.0f, previewScale, 0.0f, 0.8f * r.height * wpu * 0.62f);
  } else {
    Swim(*previewSnake, head, 0.0f, previewScale, 0.0f, r.width * wpu * 0.62f);
  }
  if (showcaseSnakes) showcaseSnakes->push_back(previewSnake);

  // The light is a square that follows the larger need: a tall 300 by 500 area gives max(300, 400)
  // * 1.25, or 500 canvas units, before conversion to world units.
  const float side = std::max(r.width, (tall ? 0.8f : 1.4f) * r.height) * wpu * 1.25f;
  Cover(spotlight, {w.x, w.y + (tall ? 0.05f * r.height * wpu : 0.0f)}, {side, side}, spotlightColor);
  if (tall) Cover(floorGlow, {head.x, head.y - 0.35f}, {0.75f * r.width * wpu, 0.55f}, floorColor);
  else floorGlow->GetGameObject().SetActive(false);
  if (showPreviewCard) Cover(previewCard, w, {r.width * wpu, r.height * wpu}, previewCardColor);
  else previewCard->GetGameObject().SetActive(false);
}

}  // namespace UI
