#include "Scenes/SettingsPageBuilder.h"

#include <string>

#include "Art/BasicShapes.h"
#include "UI/AudioToggleButton.h"
#include "UI/SettingsPageLayout.h"
#include "UI/SettingsScreen.h"
#include "Utilities/RenderQuality.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Scenes {

namespace {

using namespace UiParts;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

Engine::Image* Backdrop(Engine::Scene& scene, GameObject* parent, const char* name, Engine::Color colour) {
  GameObject* object = scene.CreateObject(name, parent);
  Rect(object, {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto* image = object->AddComponent<Engine::Image>();
  image->SpriteSource = Art::BasicShapes::Get().White;
  image->Tint = colour;
  image->RaycastTarget = false;
  return image;
}

RectTransform* Caption(Engine::Scene& scene, GameObject* parent, const char* name, const std::string& text, int size, Engine::Color colour) {
  GameObject* object = scene.CreateObject(name, parent);
  RectTransform* rect = Rect(object, {0.5f, 0.5f}, {0, 0}, {400, 40});
  Label(object, text, size, Engine::TextAnchor::MiddleCenter, colour);
  return rect;
}

// A card: a button of the card's art size with its name, and the ring that marks the chosen one.
Engine::Button* Card(Engine::Scene& scene, GameObject* parent, const char* name, const std::string& text) {
  Engine::Button* button = MakeButton(scene, parent, name, text, {0.5f, 0.5f}, {0, 0}, {190, 190}, UiParts::Panel, "", {});
  GameObject* ring = scene.CreateObject("SelectRing", &button->GetGameObject());
  Rect(ring, {0.5f, 0.0f}, {0, 14}, {150, 10});
  auto* ringImage = ring->AddComponent<Engine::Image>();
  ringImage->SpriteSource = Art::BasicShapes::Get().White;
  ringImage->Tint = Accent;
  ringImage->RaycastTarget = false;
  return button;
}

// A small switch in the page's top right corner, `slot` places from the edge.
Engine::Button* CornerSwitch(Engine::Scene& scene, GameObject* page, const char* name, const char* text, int slot) {
  Engine::Button* button = MakeButton(scene, page, name, text, {1, 1}, {-16.0f - 80.0f * static_cast<float>(slot), -16}, {72, 64}, Panel, "", {});
  KeepInSafeArea(&button->GetGameObject());
  return button;
}

void AddAudioSwitch(Engine::Scene& scene, GameObject* page, const char* name, const char* text, int slot, UI::AudioToggleButton::Channel channel) {
  GameObject* object = &CornerSwitch(scene, page, name, text, slot)->GetGameObject();
  GameObject* slash = scene.CreateObject("OffSlash", object);
  Rect(slash, {0.5f, 0.5f}, {0, 0}, {70, 6})->GetTransform().SetLocalRotation(35.0f);
  auto* slashImage = slash->AddComponent<Engine::Image>();
  slashImage->SpriteSource = Art::BasicShapes::Get().White;
  slashImage->Tint = {1.0f, 0.35f, 0.35f, 1.0f};
  slashImage->RaycastTarget = false;
  // Built inactive so the toggle's Awake sees its slash.
  object->SetActive(false);
  auto* toggle = object->AddComponent<UI::AudioToggleButton>();
  toggle->channel = channel;
  toggle->offSlash = slash;
  object->SetActive(true);
}

}  // namespace

GameObject* SettingsPageBuilder::BuildPreviewWalls(Engine::Scene& scene) {
  // The preview stage beside the arena, where the director keeps the preview snake.
  constexpr Vector2 Centre{200.0f, 0.0f};
  constexpr float Half = 10.2f;
  constexpr float Width = 0.25f;
  GameObject* walls = scene.CreateObject("PreviewWalls");
  const struct {
    Vector2 at;
    Vector2 size;
  } bars[] = {{{Centre.x, Centre.y - Half}, {2 * Half, Width}},
              {{Centre.x, Centre.y + Half}, {2 * Half, Width}},
              {{Centre.x - Half, Centre.y}, {Width, 2 * Half}},
              {{Centre.x + Half, Centre.y}, {Width, 2 * Half}}};
  for (const auto& bar : bars) {
    GameObject* object = scene.CreateObject("PreviewWall", walls);
    object->GetTransform().SetPosition({bar.at.x, bar.at.y, 0.0f});
    object->GetTransform().SetLocalScale({bar.size.x, bar.size.y, 1.0f});
    object->AddComponent<Engine::SpriteRenderer>(Art::BasicShapes::Get().White, Engine::Color{1.0f, 1.0f, 1.0f, 0.35f}, 100);
  }
  walls->SetActive(false);
  return walls;
}

SettingsPageBuilder SettingsPageBuilder::Build(Engine::Scene& scene, GameObject* root, GameObject* previewWalls,
                                               Utilities::RenderQuality* quality, const Command& send) {
  SettingsPageBuilder built;
  built.Panel = Page(scene, root, "SettingsPage");
  GameObject* page = &built.Panel->GetGameObject();

  auto* layout = page->AddComponent<UI::SettingsPageLayout>();
  layout->pageTitle = Caption(scene, page, "PageTitle", "SETTINGS", 36, Accent);
  layout->modesPanel = &Backdrop(scene, page, "ModesPanel", UiParts::Panel)->GetRectTransform();
  layout->orientationPanel = &Backdrop(scene, page, "OrientationPanel", UiParts::Panel)->GetRectTransform();
  layout->modeTitle = Caption(scene, page, "ModeTitle", "STEERING", 26, Ink);
  layout->orientationTitle = Caption(scene, page, "OrientationTitle", "SCREEN", 26, Ink);
  layout->boostHint = Caption(scene, page, "BoostHint", "Double-tap and hold, or put a second finger down, to boost", 18, InkSoft);
  layout->orientationHint = Caption(scene, page, "OrientationHint", "Choose how you hold the screen", 18, InkSoft);

  auto* screen = page->AddComponent<UI::SettingsScreen>();
  built.Screen = screen;
  screen->previewWalls = previewWalls;
  struct SchemeCard {
    const char* name;
    const char* text;
    const char* id;
    Engine::Image** slot;
  };
  for (const SchemeCard& c : {SchemeCard{"JoystickCard", "Joystick", "Joystick", &screen->joystickCard},
                              SchemeCard{"SwipeCard", "Swipe", "Swipe", &screen->swipeCard},
                              SchemeCard{"ClassicCard", "Classic", "Classic", &screen->classicCard}}) {
    Engine::Button* card = Card(scene, page, c.name, c.text);
    card->OnClick.AddListener([screen, id = std::string(c.id)] { screen->SelectControlScheme(id); });
    *c.slot = card->GetGameObject().GetComponent<Engine::Image>();
    layout->modeCards.push_back(card->GetGameObject().GetComponent<RectTransform>());
  }
  for (const bool portrait : {true, false}) {
    Engine::Button* card = Card(scene, page, portrait ? "PortraitCard" : "LandscapeCard", portrait ? "Portrait" : "Landscape");
    card->OnClick.AddListener([screen, portrait] { screen->SelectPortrait(portrait); });
    (portrait ? screen->portraitCard : screen->landscapeCard) = card->GetGameObject().GetComponent<Engine::Image>();
    layout->orientationCards.push_back(card->GetGameObject().GetComponent<RectTransform>());
  }
  Engine::Button* ok = MakeButton(scene, page, "OkButton", "OK", {0.5f, 0.5f}, {0, 0}, {170, 73}, Accent, "CloseSettings", send);
  layout->okButton = ok->GetGameObject().GetComponent<RectTransform>();
  screen->continueButton = &ok->GetGameObject();

  AddAudioSwitch(scene, page, "MusicToggle", "Music", 2, UI::AudioToggleButton::Channel::Music);
  AddAudioSwitch(scene, page, "SoundToggle", "Sound", 1, UI::AudioToggleButton::Channel::Sound);
  if (quality) {
    Engine::Button* switchButton = CornerSwitch(scene, page, "QualityButton", "HD", 0);
    Engine::Text* text = switchButton->GetGameObject().Find("Label")->GetComponent<Engine::Text>();
    quality->label = [text](const std::string& shown) { text->SetText(shown); };
    switchButton->OnClick.AddListener([quality] { quality->ToggleQuality(); });
  }
  return built;
}

}  // namespace Scenes
