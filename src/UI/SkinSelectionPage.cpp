/*
 * Builds and runs the skin page: the preview, the category tabs, the paged grid and the mark on
 * the chosen card. Show switches between hidden and visible; it creates the widgets on first use,
 * lays them out and opens the tab of the current skin. Touches go to SkinGridLayout for hit tests
 * and to SkinPager for scrolling, and Update advances the pager before placing what depends on its
 * position. A tap on a card changes skinIndex, refreshes the preview and stores the choice at
 * once, so closing can simply load the stored index again.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "Customization/SkinCatalog.h"
#include "Gameplay/Arena.h"
#include "Gameplay/MatchSession.h"
#include "Gameplay/SnakeActor.h"
#include "Services/FirebaseService.h"
#include "Settings/StoredSettings.h"
#include "UI/OrientationController.h"
#include "UI/SkinSelectionScreen.h"
#include "UI/SkinTouchArea.h"
#include "UI/SlicedSprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"

namespace UI {
namespace {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

constexpr Engine::Color OutlineColor{20.0f / 255.0f, 20.0f / 255.0f, 30.0f / 255.0f, 1.0f};
constexpr Engine::Color DimDot{1.0f, 1.0f, 1.0f, 0.35f};

bool IsSkinsState() { return Gameplay::MatchSession::Current().State() == Gameplay::GameState::Skins; }

// Upper case by the invariant rules; skin names are plain ASCII.
std::string UpperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Centres `object` on `centre` (canvas units from the screen centre) at `size`.
void Place(RectTransform* rect, Vector2 centre, Vector2 size) {
  if (!rect) return;
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->Pivot = {0.5f, 0.5f};
  rect->AnchoredPosition = centre;
  rect->SizeDelta = size;
  rect->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

// Places a rectangle given by its lower left corner.
void PlaceRect(RectTransform* rect, const Engine::Rect& r) { Place(rect, {r.x + r.width / 2.0f, r.y + r.height / 2.0f}, {r.width, r.height}); }

RectTransform* RectOf(Engine::Graphic* graphic) { return graphic ? graphic->GetGameObject().GetComponent<RectTransform>() : nullptr; }

GameObject* Element(GameObject* parent, const char* name) {
  GameObject* object = parent->GetScene().CreateObject(name, parent);
  Place(object->AddComponent<RectTransform>(), {0.0f, 0.0f}, {10.0f, 10.0f});
  return object;
}

Engine::Image* Picture(GameObject* parent, const char* name, const Engine::Sprite* sprite, Engine::Color tint) {
  auto* image = Element(parent, name)->AddComponent<Engine::Image>();
  image->SpriteSource = sprite;
  image->Tint = tint;
  // Lets touches pass through to the touch area behind, so the frame, tick and dots don't block
  // drags or card taps.
  image->RaycastTarget = false;
  return image;
}

Engine::Text* Caption(GameObject* object, int size, Engine::Color tint) {
  auto* text = object->AddComponent<Engine::Text>();
  text->FontSize = size;
  text->Bold = true;
  text->Alignment = Engine::TextAnchor::MiddleCenter;
  text->HorizontalOverflow = Engine::HorizontalWrapMode::Overflow;
  text->VerticalOverflow = Engine::VerticalWrapMode::Overflow;
  text->Tint = tint;
  text->RaycastTarget = false;
  auto* outline = object->AddComponent<Engine::Outline>();
  outline->EffectColor = OutlineColor;
  outline->EffectDistance = {1.5f, -1.5f};
  return text;
}

// Canvas units per screen pixel.
float CanvasPerPixel() {
  // The canvas is two half heights tall: a half height of 360 on a 1080 pixel screen gives 720 /
  // 1080 = 0.667. The lower bound of 1 keeps a zero screen height out of the division.
  return 2.0f * OrientationController::CanvasHalfSize().y / static_cast<float>(std::max(OrientationController::ScreenSize().Height, 1));
}

}  // namespace

void SkinSelectionScreen::Open() {
  skinIndex = LoadSavedSkinIndex();
  RefreshPreview();
  if (IsSkinsState()) Show(true);
}

void SkinSelectionScreen::Close() {
  Show(false);
  // Reads the stored skin again after hiding, so the preview snake returns with the saved choice.
  skinIndex = LoadSavedSkinIndex();
  RefreshPreview();
}

void SkinSelectionScreen::RefreshPreview() {
  if (arena) {
    if (arena->PreviewSnake) Customization::SkinCatalog::ApplyTo(*arena->PreviewSnake, skinIndex, *arena);
    if (previewSnake) {
      Customization::SkinCatalog::ApplyTo(*previewSnake, skinIndex, *arena);
      if (previewSnake->NamePlate) previewSnake->NamePlate->GetGameObject().SetActive(false);
    }
  }
  if (nameLabel) nameLabel->SetText(UpperCase(SkinName(skinIndex)));
  if (categoryLabel) categoryLabel->SetText(CategoryLabel(skinIndex));
}

void SkinSelectionScreen::SaveSelection() {
  // Choosing the same skin again neither writes nor logs. IsStored is asked too, so that a first
  // choice equal to what Read gives for an unset key is still stored.
  if (Settings::IsStored(Settings::PlayerPrefsKeys::SkinId) && Settings::Read(Settings::PlayerPrefsKeys::SkinId) == skinIndex) return;
  Settings::Write(Settings::PlayerPrefsKeys::SkinId, skinIndex);
  Engine::PlayerPrefs::Save();
  Services::FirebaseService::LogEvent("skin_select", {Services::FirebaseService::Int("skin_index", skinIndex)});
}

void SkinSelectionScreen::ConfirmSelection() {
  SaveSelection();
  if (sendCommand) sendCommand("CloseSkins");
}

void SkinSelectionScreen::Show(bool show) {
  // Repeated calls change nothing: Update may hide the page when the state changes, and Close may
  // then ask for the same.
  if (show == showing) return;
  showing = show;
  ShowSkinsTheme(show);
  if (arena && arena->PreviewSnake) {
    if (show) arena->PreviewSnake->ReleaseSegments();
    arena->PreviewSnake->GetGameObject().SetActive(!show);
  }
  if (showcaseSnakes) showcaseSnakes->clear();
  if (show) {
    if (showcaseTick) *showcaseTick = [this] { TickSnakes(); };
    // The order matters: LayOut places widgets that EnsureUi has made, and SelectTab divides by
    // the layout's cells per page. RefreshPreview runs again because on the first showing EnsureUi
    // had not yet made the two skin labels when Open called it.
    EnsureUi();
    LayOut(true);
    SelectTab(CategoryOf(skinIndex));
    RefreshPreview();
  } else {
    if (showcaseTick) *showcaseTick = nullptr;
    HideShowcase();
  }
  if (touch) touch->SetActive(show);
  if (frame) frame->GetGameObject().SetActive(show);
  if (tick) tick->GetGameObject().SetActive(show);
  // A tap on a card already saves.
  if (selectButton) selectButton->GetGameObject().SetActive(false);
}

void SkinSelectionScreen::EnsureUi() {
  if (uiBuilt) return;
  uiBuilt = true;
  GameObject* page = &GetGameObject();

  touch = page->GetScene().CreateObject("SkinTouchArea", page);
  auto* surfaceRect = touch->AddComponent<RectTransform>();
  // Anchors on opposite corners with no extra size stretch the area over the whole page, and the
  // image's zero alpha keeps it invisible. As first sibling it lies behind the buttons, which
  // therefore get their taps first.
  surfaceRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  surfaceRect->SizeDelta = {0.0f, 0.0f};
  touch->AddComponent<Engine::Image>()->Tint = {1.0f, 1.0f, 1.0f, 0.0f};
  touch->SetAsFirstSibling();
  auto* area = touch->AddComponent<SkinTouchArea>();
  area->Pressed = [this](Vector2) { pager.Press(); };
  area->Dragged = [this](Vector2 delta) { OnDrag(delta); };
  area->Released = [this](Vector2 position, bool tapped) { OnRelease(position, tapped); };

  frame = Picture(page, "SelectedFrame", frameSprite, frameColor);
  frame->Type = HasSliceBorder(frameSprite) ? Engine::ImageType::Sliced : Engine::ImageType::Simple;
  frame->FillCenter = false;
  frame->GetGameObject().SetSiblingIndex(1);
  tick = Picture(page, "SelectedTick", tickSprite, Engine::Color::White());
  tick->PreserveAspect = true;
  tick->GetGameObject().SetSiblingIndex(2);

  nameLabel = Caption(Element(page, "SkinName"), 30, Engine::Color::White());
  categoryLabel = Caption(Element(page, "SkinCategory"), 18, SoftText);
  pagerLabel = Caption(Element(page, "PagerLabel"), 22, SoftText);

  for (int i = 0; i < TabCount; ++i) {
    GameObject* object = Element(page, (std::string("Tab") + TabNames[static_cast<std::size_t>(i)]).c_str());
    auto* image = object->AddComponent<Engine::Image>();
    image->SpriteSource = pillSprite;
    image->Type = Engine::ImageType::Sliced;
    auto* button = object->AddComponent<Engine::Button>();
    button->TargetGraphic = image;
    button->OnClick.AddListener([this, i] { SelectTab(i); });
    GameObject* label = object->GetScene().CreateObject("Label", object);
    auto* labelRect = label->AddComponent<RectTransform>();
    labelRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    labelRect->SizeDelta = {0.0f, 0.0f};
    tabTexts[static_cast<std::size_t>(i)] = Caption(label, 18, Engine::Color::White());
    tabTexts[static_cast<std::size_t>(i)]->SetText(TabNames[static_cast<std::size_t>(i)]);
    tabImages[static_cast<std::size_t>(i)] = image;
  }
  for (int i = 0; i < MaxDots; ++i) dots[static_cast<std::size_t>(i)] = Picture(page, ("Dot" + std::to_string(i)).c_str(), dotSprite, Engine::Color::White());
}

void SkinSelectionScreen::LayOut(bool force) {
  const Vector2 half = OrientationController::CanvasHalfSize();
  const Vector2 moved = half - laidOutFor;
  // Update asks on each frame while the page shows, so an unchanged canvas ends here; the
  // threshold amounts to 0.00001 units.
  if (!force && moved.x * moved.x + moved.y * moved.y < 1e-10f) return;
  laidOutFor = half;
  const OrientationController::ScreenPixels screen = OrientationController::ScreenSize();
  layout = SkinGridLayout::For(half, screen.Height > screen.Width, OrientationController::SafeTopInset(), grid);
  // Bigger pages mean fewer of them: 60 skins fill 5 pages of 12 but 3 of 20, so a scroll of 4 has
  // to come back to 2.
  pager.scroll = std::clamp(pager.scroll, 0.0f, static_cast<float>(PageCount() - 1));
  PlaceUi();
  EnsurePool();
}

void SkinSelectionScreen::PlaceUi() {
  const Vector2 half = OrientationController::CanvasHalfSize();
  const bool portrait = OrientationController::ScreenSize().Height > OrientationController::ScreenSize().Width;
  const float safeTop = OrientationController::SafeTopInset();
  if (title) Place(title, {0.0f, (portrait ? half.y - 58.0f : 255.0f) - safeTop}, title->SizeDelta);

  const Engine::Rect& preview = layout.previewRect;
  const float nameY = preview.y + (portrait ? -40.0f : 34.0f);
  PlaceRect(RectOf(nameLabel), {preview.x, nameY, preview.width, 36.0f});
  PlaceRect(RectOf(categoryLabel), {preview.x, nameY - 26.0f, preview.width, 24.0f});
  // In portrait the tabs' upper edge lies 54 units below the preview. The name fits in that gap,
  // but the category would span 42 to 66 units below and run into the tabs, so it is hidden.
  categoryLabel->GetGameObject().SetActive(!portrait);

  const Engine::Rect& tabs = layout.tabsRect;
  // Five tabs share the width left by four gaps of 10: a strip of 670 gives (670 - 40) / 5 = 126
  // each.
  const float tabWidth = (tabs.width - 10.0f * 4.0f) / 5.0f;
  for (int i = 0; i < TabCount; ++i)
    PlaceRect(RectOf(tabImages[static_cast<std::size_t>(i)]), {tabs.x + static_cast<float>(i) * (tabWidth + 10.0f), tabs.y, tabWidth, tabs.height});

  const Engine::Rect& bar = layout.pagerRect;
  const Vector2 centre{bar.x + bar.width / 2.0f, bar.y + bar.height - 26.0f};
  for (const auto& [button, dx] : {std::pair{previousButton, -150.0f}, std::pair{nextButton, 150.0f}}) {
    if (!button) continue;
    Place(button->GetGameObject().GetComponent<RectTransform>(), {centre.x + dx, centre.y}, {52.0f, 52.0f});
    button->GetGameObject().SetAsLastSibling();
  }
  Place(RectOf(pagerLabel), centre, {220.0f, 32.0f});
}

void SkinSelectionScreen::SelectTab(int next) {
  pager.Reset();
  tab = std::clamp(next, 0, TabCount - 1);
  const auto& items = Items();
  // Opens on the page that holds the chosen skin: position 30 at 12 a page is page 2, the third.
  // If the skin is not in this tab, the first page from Reset stands.
  const auto found = std::find(items.begin(), items.end(), skinIndex);
  if (found != items.end())
    pager.scroll = static_cast<float>(std::min(static_cast<int>(found - items.begin()) / layout.PerPage(), PageCount() - 1));
  for (Slot& slot : slots) slot.skin = -1;
  RefreshTabs();
}

void SkinSelectionScreen::RefreshTabs() {
  for (int i = 0; i < TabCount; ++i) {
    if (Engine::Image* image = tabImages[static_cast<std::size_t>(i)]) image->Tint = i == tab ? TabOn : TabOff;
    if (Engine::Text* text = tabTexts[static_cast<std::size_t>(i)]) text->Tint = i == tab ? Engine::Color::White() : SoftText;
  }
}

void SkinSelectionScreen::Page(int direction) {
  if (showing) pager.Step(direction, PageCount());
}

void SkinSelectionScreen::OnDrag(Vector2 delta) {
  // Pixels become canvas units and then pages; the minus sign makes a finger moving left scroll
  // forward. At 0.667 units a pixel, 300 pixels left on a stride of 800 is 0.25 pages. Unscaled
  // time keeps the speed right even when game time is slowed or stopped.
  pager.Drag(-delta.x * CanvasPerPixel() / layout.PageStride(), Engine::Time::UnscaledDeltaTime(), PageCount());
}

void SkinSelectionScreen::OnRelease(Vector2 position, bool tapped) {
  if (!tapped) {
    pager.Release(PageCount());
    return;
  }
  // A tap does not go through Release, so dragging is cleared here; left set, Advance would return
  // at once and the grid would stay stuck. Press has already dropped the target, so Advance now
  // eases onto the nearest page.
  pager.dragging = false;
  pager.scrollVelocity = 0.0f;
  const OrientationController::ScreenPixels screen = OrientationController::ScreenSize();
  // Moves the origin from the screen corner to its centre, then scales to canvas units: on 1920 x
  // 1080 at 0.667, the pixel (1160, 640) becomes about (133, 67).
  const Vector2 point = (position - Vector2{static_cast<float>(screen.Width), static_cast<float>(screen.Height)} * 0.5f) * CanvasPerPixel();
  const int cell = layout.CellAt(point, static_cast<int>(Items().size()), pager.scroll);
  if (cell < 0) return;
  skinIndex = Items()[static_cast<std::size_t>(cell)];
  RefreshPreview();
  SaveSelection();
}

void SkinSelectionScreen::Update() {
  if (!showing) return;
  if (!IsSkinsState()) {
    Show(false);
    return;
  }
  LayOut(false);
  pager.Advance(Engine::Time::UnscaledDeltaTime(), PageCount());
  // Both arrows stay usable at the ends, because Step wraps around there.
  for (Engine::Button* button : {previousButton, nextButton})
    if (button) button->Interactable = true;
  RefreshPager();
  PlaceFrame();
}

void SkinSelectionScreen::RefreshPager() {
  const int pages = PageCount();
  const int page = pager.CurrentPage(pages);
  const int count = static_cast<int>(Items().size());
  // first counts from 0 and last is one past the end, which makes last also the 1-based number of
  // the final card. With 30 skins at 12 a page, page 2 gives 24 and 30, written as "25 - 30  of
  // 30".
  const int first = std::clamp(layout.PerPage() * page, 0, std::max(count - 1, 0));
  const int last = std::min(count, first + layout.PerPage());
  // Written only when it changes, so that a page standing still builds no text.
  if (first != pagerFirst || last != pagerLast || count != pagerCount) {
    pagerFirst = first;
    pagerLast = last;
    pagerCount = count;
    pagerLabel->SetText(count == 0 ? "0" : std::to_string(first + 1) + " - " + std::to_string(last) + "  of  " + std::to_string(count));
  }

  const Engine::Rect& bar = layout.pagerRect;
  const int shown = std::min(pages, MaxDots);
  // With more pages than dots the page number is scaled, so that page 0 lights the first dot and
  // the last page the last one; pages in between may share a dot.
  const int lit = pages > MaxDots ? static_cast<int>(std::nearbyint(static_cast<float>(page * (MaxDots - 1)) / static_cast<float>(pages - 1))) : page;
  for (int i = 0; i < MaxDots; ++i) {
    Engine::Image* dot = dots[static_cast<std::size_t>(i)];
    dot->GetGameObject().SetActive(i < shown);
    if (i >= shown) continue;
    const float x = bar.x + bar.width / 2.0f + (static_cast<float>(i) - static_cast<float>(shown - 1) / 2.0f) * 18.0f;
    Place(RectOf(dot), {x, bar.y + bar.height - 62.0f}, {9.0f, 9.0f});
    dot->Tint = i == lit ? TabOn : DimDot;
  }
}

void SkinSelectionScreen::PlaceFrame() {
  const auto& items = Items();
  const auto found = std::find(items.begin(), items.end(), skinIndex);
  const Vector2 c = found == items.end() ? Vector2{} : layout.CellCenter(static_cast<int>(found - items.begin()), pager.scroll);
  const bool visible = found != items.end() && layout.ShowsCellAt(c.x);
  frame->GetGameObject().SetActive(visible);
  tick->GetGameObject().SetActive(visible);
  if (!visible) return;
  Place(RectOf(frame), c, {layout.cellWidth + 10.0f, layout.cellHeight + 10.0f});
  // A cell 120 wide gives a tick of 36. Its centre lies 7.2 units inside the card's upper right
  // corner, so the tick sticks out 10.8 units past both edges.
  const float side = std::clamp(0.3f * layout.cellWidth, 26.0f, 40.0f);
  Place(RectOf(tick), {c.x + layout.cellWidth / 2.0f - 0.2f * side, c.y + layout.cellHeight / 2.0f - 0.2f * side}, {side, side});
}

}  // namespace UI
