#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UI/SkinGridLayout.h"
#include "UI/SkinPager.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
class Sprite;
class SpriteRenderer;
class Text;
class Texture;
}  // namespace Engine

namespace Gameplay {
class Arena;
class SnakeActor;
class SnakeTemplate;
}  // namespace Gameplay

namespace UI {

class ThemeSelectionScreen;

// The skin page of the menu, and the helpers other code uses for skins outside the page: the
// player's saved skin (with its move from the older catalog order), the sorting of skins into the
// page's tabs and the name a skin is shown by.
//
// The page shows every skin as a live snake swimming on a card in a paged grid, in five tabs, with
// the current skin swimming large beside or above the grid; a tap on a card chooses and saves that
// skin at once. Its elements and snakes are made the first time it shows and kept afterwards.
class SkinSelectionScreen : public Engine::Component {
 public:
  static constexpr int TabCount = 5;
  static constexpr int MaxDots = 15;
  static constexpr int CardSortingOrder = 100;
  static constexpr Engine::Color TabOn{98.0f / 255.0f, 214.0f / 255.0f, 60.0f / 255.0f, 1.0f};
  static constexpr Engine::Color TabOff{1.0f, 1.0f, 1.0f, 0.1f};
  static constexpr Engine::Color SoftText{200.0f / 255.0f, 196.0f / 255.0f, 222.0f / 255.0f, 1.0f};
  static constexpr std::array<const char*, TabCount> TabNames{"All", "Flags", "Stripes", "Patterns", "Antenna"};

  // The saved skin id, moved to the current catalog order first if it was saved under the older
  // one; a corrupt value reads as the nearest valid id.
  static int LoadSavedSkinIndex();
  // The skin ids of tab `tab` (0 = all of them, in the page's order); empty for a tab out of range.
  static const std::vector<int>& TabSkins(int tab);
  // The first of tabs 1..4 that holds `skin`, else 0.
  static int CategoryOf(int skin);
  // A flag skin's country, else its category word and its 1-based place in that category.
  static std::string SkinName(int skin);
  // The text of the page's category label for `skin`.
  static const char* CategoryLabel(int skin);

  // The chance that a bot wears some flag skin whatever its country.
  float botFlagChance = 0.25f;
  // Set in the scene: the arena (its images and the menu's preview snake), the snake to copy for
  // the showcase, and the director's showcase hooks: the list of snakes drawn this frame (the page
  // refills it every frame) and the per-frame call.
  Gameplay::Arena* arena = nullptr;
  const Gameplay::SnakeTemplate* snakeTemplate = nullptr;
  std::vector<Gameplay::SnakeActor*>* showcaseSnakes = nullptr;
  std::function<void()>* showcaseTick = nullptr;
  Engine::Button* previousButton = nullptr;
  Engine::Button* nextButton = nullptr;
  // A confirm button; optional, and kept inactive while a tap on a card saves at once.
  Engine::Button* selectButton = nullptr;
  // Sends a flow command: "CloseSkins" once a choice is confirmed.
  std::function<void(const std::string&)> sendCommand;
  // The theme page, whose floor operations dress the stage floor while this page shows.
  ThemeSelectionScreen* themeScreen = nullptr;
  // Shown on the floor instead of the saved theme while the page shows, when set.
  std::shared_ptr<Engine::Texture> pageBackground;
  float pageBackgroundTile = 2.5f;
  // Tile size of the saved theme while the page shows, against the theme's own pixel size.
  float skinsPatternScale = 1.3f;
  Engine::RectTransform* title = nullptr;
  const Engine::Sprite* pillSprite = nullptr;
  const Engine::Sprite* dotSprite = nullptr;
  const Engine::Sprite* cardSprite = nullptr;
  const Engine::Sprite* frameSprite = nullptr;
  const Engine::Sprite* tickSprite = nullptr;
  // The full-screen backdrop behind the page, and the soft light of the spotlight and floor glow.
  const Engine::Sprite* stageBackground = nullptr;
  const Engine::Sprite* spotlightSprite = nullptr;

  Engine::Color cardColor{0.12f, 0.09f, 0.22f, 0.82f};
  Engine::Color selectedCardColor{0.2f, 0.16f, 0.34f, 0.9f};
  Engine::Color previewCardColor{0.08f, 0.06f, 0.16f, 0.55f};
  Engine::Color frameColor{0.38f, 0.84f, 0.24f, 1.0f};
  Engine::Color spotlightColor{120.0f / 255.0f, 70.0f / 255.0f, 230.0f / 255.0f, 150.0f / 255.0f};
  Engine::Color floorColor{160.0f / 255.0f, 110.0f / 255.0f, 1.0f, 110.0f / 255.0f};
  bool showPreviewCard = false;
  SkinGridLayout::Settings grid;
  int snakeScore = 22;
  float snakeScale = 0.5f;
  int previewScore = 70;
  float previewScale = 0.9f;

  // Dresses `snake` in the saved skin (the player's snake before a match).
  void ApplySavedSkin(Gameplay::SnakeActor& snake) const;

  void Open();
  void Close();
  // The arrows: one page back or on, wrapping round at the ends.
  void Page(int direction);
  void SelectTab(int tab);
  // Saves the skin shown and leaves the page.
  void ConfirmSelection();
  // Moves the showcase snakes; the director calls it once a frame while the page is the state.
  void TickSnakes();
  void Update() override;

  bool Showing() const { return showing; }
  int SkinIndex() const { return skinIndex; }
  int CurrentTab() const { return tab; }
  const SkinGridLayout& Layout() const { return layout; }
  const SkinPager& Pager() const { return pager; }

 private:
  struct Slot {
    Gameplay::SnakeActor* snake = nullptr;
    int skin = -1;
    Engine::SpriteRenderer* card = nullptr;
    bool used = false;
  };

  static void MigrateSavedSkin();
  void Show(bool show);
  void ShowSkinsTheme(bool show);
  void RefreshPreview();
  void SaveSelection();
  void EnsureUi();
  void LayOut(bool force);
  void PlaceUi();
  void EnsurePool();
  void RefreshTabs();
  void RefreshPager();
  void PlaceFrame();
  void HideShowcase();
  void OnDrag(Engine::Vector2 delta);
  void OnRelease(Engine::Vector2 position, bool tap);
  void TickPreview(Engine::Vector2 cameraAt, float worldPerCanvas);
  Gameplay::SnakeActor* NewSnake(int score) const;
  Engine::SpriteRenderer* NewSprite(const char* name, const Engine::Sprite* sprite, int sortingOrder) const;
  const std::vector<int>& Items() const { return TabSkins(tab); }
  int PageCount() const { return layout.PageCount(static_cast<int>(Items().size())); }

  int skinIndex = 0;
  bool showing = false;
  int tab = 0;
  SkinPager pager;
  SkinGridLayout layout;
  Engine::Vector2 laidOutFor{-1.0f, -1.0f};
  bool uiBuilt = false;
  Gameplay::SnakeActor* previewSnake = nullptr;
  Engine::SpriteRenderer* backdrop = nullptr;
  Engine::SpriteRenderer* spotlight = nullptr;
  Engine::SpriteRenderer* floorGlow = nullptr;
  Engine::SpriteRenderer* previewCard = nullptr;
  std::vector<Slot> slots;
  Engine::GameObject* touch = nullptr;
  Engine::Image* frame = nullptr;
  Engine::Image* tick = nullptr;
  Engine::Text* nameLabel = nullptr;
  Engine::Text* categoryLabel = nullptr;
  Engine::Text* pagerLabel = nullptr;
  int pagerFirst = -1;
  int pagerLast = -1;
  int pagerCount = -1;
  std::array<Engine::Image*, TabCount> tabImages{};
  std::array<Engine::Text*, TabCount> tabTexts{};
  std::array<Engine::Image*, MaxDots> dots{};
};

}  // namespace UI
