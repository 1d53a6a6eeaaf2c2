/*
 * Puts together the settings page and, separately, the bars around the preview stage. `Build`
 * creates the page, adds a layout component and a screen component to it, and then fills both as
 * it makes each part: the layout collects the rects it has to place, the screen the objects and
 * images it has to control. Taps on the cards go straight to the screen, while the OK button sends
 * a command through `send`. Many parts are made at position zero because the layout places them
 * later. The bars come first, since `Build` takes them as an argument.
 */
#include "Scenes/SettingsPageBuilder.h"

#include <string>

#include "Art/BasicShapes.h"
#include "Art/IconArt.h"
#include "Art/SettingsPageArt.h"
#include "Gameplay/Arena.h"
#include "Scenes/SteeringControlsBuilder.h"
#include "UI/AudioToggleButton.h"
#include "UI/Controls/ControlSideToggle.h"
#include "UI/Controls/SwipeSteering.h"
#include "UI/Controls/VirtualJoystick.h"
#include "UI/OrientationLayout.h"
#include "UI/SettingsCardArt.h"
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

// Makes a plain coloured rectangle. Its position and size are placeholders, because `Build` hands
// the rect to the page layout. It ignores raycasts so that a touch on the panel's empty area can
// still reach the practice steering behind it.
Engine::Image* Backdrop(Engine::Scene& scene, GameObject* parent, const char* name, Engine::Color colour) {
  GameObject* object = scene.CreateObject(name, parent);
  Rect(object, {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto* image = object->AddComponent<Engine::Image>();
  image->SpriteSource = Art::BasicShapes::Get().White;
  image->Tint = colour;
  image->RaycastTarget = false;
  return image;
}

// The layout sizes texts to the page; a text shrinks (down to 12) rather than lose a line.
void ShrinkToFit(Engine::Text* text) {
  // Takes the upper limit from the font size the text has now, so it must run after the size is
  // set: a caption made at 26 may range from 12 to 26. Changing `FontSize` afterwards does not
  // move that limit.
  text->ResizeTextForBestFit = true;
  text->ResizeTextMinSize = 12;
  text->ResizeTextMaxSize = text->FontSize;
}

// Makes a centred text that can shrink, and returns its rect so the caller can pass it to the
// layout. The 400 by 40 size is where it starts.
RectTransform* Caption(Engine::Scene& scene, GameObject* parent, const char* name, const std::string& text, int size, Engine::Color colour) {
  GameObject* object = scene.CreateObject(name, parent);
  RectTransform* rect = Rect(object, {0.5f, 0.5f}, {0, 0}, {400, 40});
  ShrinkToFit(Label(object, text, size, Engine::TextAnchor::MiddleCenter, colour));
  return rect;
}

// A card: a button of the card's art size showing its symbol and name, whose drawn face turns
// bright with a check badge when it is the chosen one.
Engine::Button* Card(Engine::Scene& scene, GameObject* parent, const char* name, const std::string& text, const Engine::Sprite* symbol) {
  const Art::SettingsPageArt& art = Art::SettingsPageArt::Get();
  constexpr float size = 190.0f;  // the layout's card art size, scaled by the layout
  Engine::Button* button = MakeIconButton(scene, parent, name, symbol, {0.5f, 0.5f}, {0, 0}, {size, size}, Ink, "", {});
  GameObject* object = &button->GetGameObject();
  auto* face = object->GetComponent<Engine::Image>();
  // The button's own image becomes the card face. Sliced drawing keeps the art's corners in shape
  // when the size changes.
  face->SpriteSource = art.CardOff;
  face->Type = Engine::ImageType::Sliced;
  // Moves the symbol that `MakeIconButton` created as "Icon" up by 22 to make room for the name:
  // it now covers y -26 to 70 around the middle of a card whose half height is 95.
  Rect(object->FindChild("Icon"), {0.5f, 0.5f}, {0, 22}, {96, 96});
  GameObject* label = scene.CreateObject("Label", object);
  Rect(label, {0.5f, 0.0f}, {0, 16}, {size - 20, 36});
  Label(label, text, 28, Engine::TextAnchor::MiddleCenter);
  GameObject* badge = scene.CreateObject("CheckBadge", object);
  // Sits on the card's top right corner, pushed 6 units outward both ways so that it overlaps the
  // edge.
  Rect(badge, {1.0f, 1.0f}, {6, 6}, {46, 46});
  auto* badgeImage = badge->AddComponent<Engine::Image>();
  badgeImage->SpriteSource = art.Badge;
  badgeImage->RaycastTarget = false;
  badge->SetActive(false);
  // Holds both faces and the badge, so a card's chosen look can be changed as a whole. The card
  // starts out unchosen, with the off face and the badge hidden.
  auto* cardArt = object->AddComponent<UI::SettingsCardArt>();
  cardArt->offSprite = art.CardOff;
  cardArt->onSprite = art.CardOn;
  cardArt->checkBadge = badge;
  return button;
}

// A small switch in the page's top left corner, `slot` places right of the stick-side and privacy
// buttons in landscape and on a second row under them in portrait, where the title leaves no room
// beside them; the top right corner is the leaderboard's.
Engine::Button* CornerSwitch(Engine::Scene& scene, GameObject* page, const char* name, const char* text, int slot) {
  // Each slot is 80 wide, a 72 wide button and a gap of 8. Slots 0, 1 and 2 land at x 176, 256 and
  // 336 in landscape, carrying on from the stick-side button at 16 and the privacy button at 96.
  const float step = 80.0f * static_cast<float>(slot);
  Engine::Button* button = MakeButton(scene, page, name, text, {0, 1}, {176.0f + step, -16}, {72, 64}, Panel, "", {});
  KeepInSafeArea(&button->GetGameObject());
  auto* pose = button->GetGameObject().AddComponent<UI::OrientationLayout>();
  pose->portrait.sizeDelta = {72, 64};
  // In portrait the row starts again at the left margin: slots 0, 1 and 2 get x 16, 96 and 176.
  // The first row starts 16 down and is 64 tall, so it ends at 80, and -88 leaves a gap of 8 under
  // it.
  pose->portrait.edgeOffsetX = static_cast<int>(16.0f + step);
  pose->portrait.edgeOffsetY = -88;
  // Small enough for "Music" and "Sound" to stay whole on the narrow switch.
  button->GetGameObject().FindChild("Label")->GetComponent<Engine::Text>()->FontSize = 20;
  return button;
}

// The practice copies of the steering, behind everything else on the page: they steer the preview
// snake wherever the page's own buttons leave room.
void AddPracticeControls(Engine::Scene& scene, GameObject* page, Gameplay::Arena& arena, UI::SettingsScreen& screen,
                         SettingsPageBuilder& built) {
  // The joystick writes into the preview snake's steering, not the player's, so practising leaves
  // a match alone.
  UI::Controls::VirtualJoystick* joystick = SteeringControlsBuilder::BuildJoystick(scene, page, "PracticeJoystick", arena.PreviewSteering);
  screen.practiceSwipeSteering = SteeringControlsBuilder::BuildSwipeArea(scene, page, "PracticeSwipeArea", "PracticeDirectionArrow", arena);
  screen.practiceJoystick = &joystick->GetGameObject();
  screen.practiceSwipeArea = &screen.practiceSwipeSteering->GetGameObject();
  // The page already has its panels and captions by now, so the two layers must be moved to the
  // back explicitly. The second call puts the swipe area first and the joystick directly after it.
  // Left in front, these full-canvas layers would take touches meant for the page's buttons.
  screen.practiceJoystick->SetAsFirstSibling();
  screen.practiceSwipeArea->SetAsFirstSibling();
  screen.practiceJoystick->SetActive(false);
  screen.practiceSwipeArea->SetActive(false);

  Engine::Button* side = MakeIconButton(scene, page, "PracticeSideToggle", Art::Icons::Get().SwapSides, {0, 1}, {16, -16}, {72, 64}, Panel, "", {});
  KeepInSafeArea(&side->GetGameObject());
  // Must follow `BuildJoystick`, because the toggle looks up the boost button inside the finished
  // joystick.
  built.SideToggle = SteeringControlsBuilder::AddSideToggle(side->GetGameObject(), *joystick);
  // Captures the toggle pointer by value. `built` is a local of `Build`, so a reference to it
  // would dangle by the time of a tap.
  side->OnClick.AddListener([toggle = built.SideToggle] { toggle->ToggleSide(); });
  screen.practiceSideToggle = &side->GetGameObject();
  screen.practiceSideToggle->SetActive(false);
}

// Opens the consent form again; shown only where the consent law lets the player change the answer.
void AddPrivacyButton(Engine::Scene& scene, GameObject* page, UI::SettingsScreen& screen, const PrivacyOptions& privacy) {
  Engine::Button* button = MakeIconButton(scene, page, "PrivacyButton", Art::Icons::Get().Privacy, {0, 1}, {96, -16}, {72, 64}, Panel, "", {});
  KeepInSafeArea(&button->GetGameObject());
  // Keeps its own copy of the callback, since `privacy` belongs to the caller. An unset callback
  // makes the tap do nothing.
  button->OnClick.AddListener([show = privacy.Show] {
    if (show) show();
  });
  screen.privacyButton = &button->GetGameObject();
  // Passed on without being called, so the question can be asked when the page is in use and not
  // while it is being built. It may be unset.
  screen.PrivacyOptionsRequired = privacy.Required;
  screen.privacyButton->SetActive(false);
}

// Makes a corner switch with a slanted red bar across it as its off mark, and binds it to one
// audio channel. The bar ignores raycasts, so it does not get in the way of taps on the switch.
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

// Makes the frame as sprites in the world, with no parent, so it is not part of the canvas page.
// `Build` needs the returned object, which starts inactive.
GameObject* SettingsPageBuilder::BuildPreviewWalls(Engine::Scene& scene) {
  // The preview stage beside the arena, where the director keeps the preview snake.
  constexpr Vector2 Centre{200.0f, 0.0f};
  // Distance from the centre to the middle of each bar. The bars therefore stand at x 189.8 and
  // 210.2 and at y -10.2 and 10.2, each 20.4 long. Half of the 0.25 thickness lies inside, which
  // leaves 10.075 clear on each side of the centre.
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
    // The one white sprite serves both directions: the scale alone makes a bar long or thin.
    object->GetTransform().SetLocalScale({bar.size.x, bar.size.y, 1.0f});
    object->AddComponent<Engine::SpriteRenderer>(Art::BasicShapes::Get().White, Engine::Color{1.0f, 1.0f, 1.0f, 0.35f}, 100);
  }
  walls->SetActive(false);
  return walls;
}

// The page keeps pointers to `arena` and, if given, `quality`, so both must live as long as the
// page can be used.
SettingsPageBuilder SettingsPageBuilder::Build(Engine::Scene& scene, GameObject* root, GameObject* previewWalls, Gameplay::Arena& arena,
                                               Utilities::RenderQuality* quality, const PrivacyOptions& privacy, const Command& send) {
  SettingsPageBuilder built;
  built.Panel = Page(scene, root, "SettingsPage");
  GameObject* page = &built.Panel->GetGameObject();

  auto* layout = page->AddComponent<UI::SettingsPageLayout>();
  layout->pageTitle = Caption(scene, page, "PageTitle", "SETTINGS", 36, Accent);
  // The panels are made before the titles and cards, so they are drawn behind them. The colour is
  // written `UiParts::Panel` because plain `Panel` in this member function means the struct's own
  // canvas group.
  layout->modesPanel = &Backdrop(scene, page, "ModesPanel", UiParts::Panel)->GetRectTransform();
  layout->orientationPanel = &Backdrop(scene, page, "OrientationPanel", UiParts::Panel)->GetRectTransform();
  layout->modeTitle = Caption(scene, page, "ModeTitle", "STEERING", 26, Ink);
  layout->orientationTitle = Caption(scene, page, "OrientationTitle", "SCREEN", 26, Ink);
  layout->boostHint = Caption(scene, page, "BoostHint", "Double-tap and hold, or put a second finger down, to boost", 18, InkSoft);
  layout->orientationHint = Caption(scene, page, "OrientationHint", "Choose how you hold the screen", 18, InkSoft);

  // Has to exist before the controls and cards below, which store themselves in its fields and
  // call it from their listeners.
  auto* screen = page->AddComponent<UI::SettingsScreen>();
  built.Screen = screen;
  screen->previewWalls = previewWalls;
  AddPracticeControls(scene, page, arena, *screen, built);
  AddPrivacyButton(scene, page, *screen, privacy);
  const Art::Icons& icons = Art::Icons::Get();
  struct SchemeCard {
    const char* name;
    const char* text;
    const char* id;
    const Engine::Sprite* symbol;
    Engine::Image** slot;
  };
  // One row per steering scheme. `id` is the text passed to `SelectControlScheme`, and `slot`
  // points at the screen's field that receives the card's image, so a new scheme needs a field
  // there as well as a row.
  for (const SchemeCard& c : {SchemeCard{"JoystickCard", "Joystick", "Joystick", icons.Controls, &screen->joystickCard},
                              SchemeCard{"SwipeCard", "Swipe", "Swipe", icons.Swipe, &screen->swipeCard},
                              SchemeCard{"ClassicCard", "Classic", "Classic", icons.Classic, &screen->classicCard}}) {
    Engine::Button* card = Card(scene, page, c.name, c.text, c.symbol);
    // The listener owns a copy of the id, because `c` refers to a table that is gone once the loop
    // ends.
    card->OnClick.AddListener([screen, id = std::string(c.id)] { screen->SelectControlScheme(id); });
    *c.slot = card->GetGameObject().GetComponent<Engine::Image>();
    // Cards are added in table order, so reordering the rows also changes the order the layout
    // receives.
    layout->modeCards.push_back(card->GetGameObject().GetComponent<RectTransform>());
  }
  // The same for the two orientations, portrait first. The flag is captured by value, so each card
  // keeps its own choice after the loop.
  for (const bool portrait : {true, false}) {
    Engine::Button* card = Card(scene, page, portrait ? "PortraitCard" : "LandscapeCard", portrait ? "Portrait" : "Landscape",
                                portrait ? icons.Portrait : icons.Landscape);
    card->OnClick.AddListener([screen, portrait] { screen->SelectPortrait(portrait); });
    (portrait ? screen->portraitCard : screen->landscapeCard) = card->GetGameObject().GetComponent<Engine::Image>();
    layout->orientationCards.push_back(card->GetGameObject().GetComponent<RectTransform>());
  }
  // The one button on this page that is given a command and its sender. Its position is left to
  // the layout, while the screen keeps the object itself.
  Engine::Button* ok = MakeButton(scene, page, "OkButton", "OK", {0.5f, 0.5f}, {0, 0}, {170, 73}, Accent, "CloseSettings", send);
  layout->okButton = ok->GetGameObject().GetComponent<RectTransform>();
  screen->continueButton = &ok->GetGameObject();

  AddAudioSwitch(scene, page, "MusicToggle", "Music", 0, UI::AudioToggleButton::Channel::Music);
  AddAudioSwitch(scene, page, "SoundToggle", "Sound", 1, UI::AudioToggleButton::Channel::Sound);
  // Without a quality switch there is no button, and slot 2 stays empty.
  if (quality) {
    Engine::Button* switchButton = CornerSwitch(scene, page, "QualityButton", "HD", 2);
    Engine::Text* text = switchButton->GetGameObject().Find("Label")->GetComponent<Engine::Text>();
    // Connects the two both ways: a tap toggles the quality, and the quality object writes the new
    // caption through this callback. "HD" shows until the callback first runs. The callback holds
    // a bare pointer to the label, so it must not be called after the page is destroyed.
    quality->label = [text](const std::string& shown) { text->SetText(shown); };
    switchButton->OnClick.AddListener([quality] { quality->ToggleQuality(); });
  }
  return built;
}

}  // namespace Scenes
