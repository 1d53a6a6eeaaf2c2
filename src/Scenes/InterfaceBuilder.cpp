#include "Scenes/InterfaceBuilder.h"

#include "Scenes/SteeringControlsBuilder.h"
#include "Scenes/UiParts.h"

#include <cmath>

#include "Art/BasicShapes.h"
#include "Art/IconArt.h"
#include "Core/MatchDirector.h"
#include "UI/ButtonPulse.h"
#include "UI/ContinueOfferPanel.h"
#include "UI/Controls/KeyboardAndGamepadSteering.h"
#include "UI/Controls/SwipeSteering.h"
#include "UI/Controls/VirtualJoystick.h"
#include "UI/LeaderboardPanel.h"
#include "UI/MenuKeyboardFocus.h"
#include "UI/MessageToast.h"
#include "UI/MinimapView.h"
#include "UI/OrientationController.h"
#include "UI/OrientationLayout.h"
#include "UI/OrientationToggleButton.h"
#include "UI/PopupMotivation.h"
#include "UI/PrivacyPolicyButton.h"
#include "UI/RaycastTargetGraphic.h"
#include "UI/SavedPlayerName.h"
#include "UI/ScreenEdgeAnchor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Scenes {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

using namespace UiParts;

// Gives a main-menu column item a pose per orientation, the same in both unless `portraitEdgeY`
// moves an edge-anchored item in portrait: the column fit puts the poses back before it moves or
// shrinks the column, so a fit for one screen shape never stays on the next.
void PosePerOrientation(GameObject* object, int portraitEdgeY = 0) {
  const auto* rect = object->GetComponent<RectTransform>();
  auto* pose = object->AddComponent<UI::OrientationLayout>();
  pose->portrait.anchoredPosition = rect->AnchoredPosition;
  pose->portrait.sizeDelta = rect->SizeDelta;
  if (const auto* edge = object->GetComponent<UI::ScreenEdgeAnchor>()) {
    pose->portrait.edgeOffsetX = edge->edgeOffsetX;
    pose->portrait.edgeOffsetY = portraitEdgeY != 0 ? portraitEdgeY : edge->edgeOffsetY;
  }
}

// A small text link at the bottom of the menu, with a touch area larger than its text.
void BuildPrivacyLink(Engine::Scene& scene, GameObject* menu) {
  GameObject* link = scene.CreateObject("PrivacyPolicyButton", menu);
  Rect(link, {0.5f, 0.0f}, {0, 12}, {200, 40});
  link->AddComponent<UI::RaycastTargetGraphic>();
  link->AddComponent<Engine::Button>();
  link->AddComponent<UI::PrivacyPolicyButton>();
  GameObject* text = scene.CreateObject("Label", link);
  Stretch(text);
  Label(text, "Privacy Policy", 18, Engine::TextAnchor::MiddleCenter, InkSoft);
  KeepInSafeArea(link);
}

void BuildMenu(Engine::Scene& scene, InterfaceBuilder& ui, GameObject* root, const Command& send) {
  ui.MenuPanel = Page(scene, root, "MainMenu");
  GameObject* menu = &ui.MenuPanel->GetGameObject();

  GameObject* title = scene.CreateObject("TitleLogo", menu);
  // Narrower than the 600 units of a portrait canvas.
  Rect(title, {0.5f, 1.0f}, {0, -60}, {560, 110});
  Label(title, "Glimb.IO", 84, Engine::TextAnchor::MiddleCenter, Accent)->Bold = true;
  KeepInSafeArea(title);
  // A portrait screen is too narrow for the title beside the leaderboard: it goes below it.
  PosePerOrientation(title, -215);

  GameObject* field = scene.CreateObject("PlayerNameField", menu);
  Rect(field, {0.5f, 0.5f}, {0, 70}, {380, 58});
  auto* fieldImage = field->AddComponent<Engine::Image>();
  fieldImage->SpriteSource = Art::BasicShapes::Get().White;
  fieldImage->Tint = {1, 1, 1, 0.12f};
  ui.PlayerNameField = field->AddComponent<Engine::InputField>();
  ui.PlayerNameField->CharacterLimit = 16;
  GameObject* typed = scene.CreateObject("Text", field);
  Stretch(typed);
  ui.PlayerNameField->TextComponent = Label(typed, "", 26, Engine::TextAnchor::MiddleCenter);
  GameObject* hint = scene.CreateObject("Placeholder", field);
  Stretch(hint);
  ui.PlayerNameField->Placeholder = Label(hint, "Your Name", 26, Engine::TextAnchor::MiddleCenter, InkSoft);
  ui.PlayerNameField->SetText(UI::SavedPlayerName::Read());
  ui.PlayerNameField->OnEndEdit.AddListener([](const std::string& name) { UI::SavedPlayerName::Write(name); });
  PosePerOrientation(field);

  Engine::Button* playOnline =
      MakeButton(scene, menu, "PlayOnlineButton", "PLAY ONLINE", {0.5f, 0.5f}, {0, -10}, {320, 64}, Accent, "StartOnlineMatch", send);
  Engine::Button* play = MakeButton(scene, menu, "PlayOfflineButton", "PLAY", {0.5f, 0.5f}, {0, -90}, {320, 64}, AccentDark, "StartMatch", send);
  PosePerOrientation(&playOnline->GetGameObject());
  PosePerOrientation(&play->GetGameObject());

  GameObject* lastScore = scene.CreateObject("LastScoreLabel", menu);
  Rect(lastScore, {0.5f, 0.0f}, {0, 70}, {600, 40});
  ui.LastScoreLabel = Label(lastScore, "", 30, Engine::TextAnchor::MiddleCenter);
  KeepInSafeArea(lastScore);
  PosePerOrientation(lastScore);

  struct Corner {
    const char* name;
    const Engine::Sprite* icon;
    Vector2 anchor;
    Vector2 position;
    const char* command;
  };
  const Art::Icons& icons = Art::Icons::Get();
  const Corner corners[] = {
      {"RotateButton", icons.Rotate, {0, 1}, {16, -16}, ""},
      {"AchievementsButton", icons.Achievements, {0, 1}, {92, -16}, "OpenAchievements"},
      {"HighScoresButton", icons.HighScores, {0, 1}, {168, -16}, "OpenHighScores"},
      {"SettingsButton", icons.Settings, {0, 0}, {16, 16}, "OpenSettings"},
      {"RateButton", icons.Rate, {0, 0}, {92, 16}, "RateApp"},
      {"SkinsButton", icons.Skins, {1, 0}, {-16, 16}, "OpenSkins"},
      {"ThemesButton", icons.Themes, {1, 0}, {-92, 16}, "OpenThemes"},
  };
  // From the keyboard: Enter plays, Tab walks PLAY, PLAY ONLINE and the corner buttons.
  auto* keys = menu->AddComponent<UI::MenuKeyboardFocus>();
  keys->buttons = {play, playOnline};
  keys->defaultButton = play;
  for (const Corner& c : corners) {
    Engine::Button* button = MakeIconButton(scene, menu, c.name, c.icon, c.anchor, c.position, {64, 64}, Panel, c.command, send);
    KeepInSafeArea(&button->GetGameObject());
    keys->buttons.push_back(button);
  }
  BuildPrivacyLink(scene, menu);
  // The rotate button switches between portrait and landscape itself; it is not a page command.
  if (GameObject* rotate = menu->FindChild("RotateButton")) {
    auto* toggle = rotate->AddComponent<UI::OrientationToggleButton>();
    toggle->icon = rotate->FindChild("Icon")->GetComponent<Engine::RectTransform>();
    toggle->Refresh();
  }
}

// The steering controls, first in the HUD so that its buttons lie above their touch areas. The
// side toggle stays hidden in a match; it puts the boost button where the settings page chose.
void BuildControls(Engine::Scene& scene, InterfaceBuilder& ui, GameObject* hud, Core::MatchDirector& director) {
  UI::Controls::VirtualJoystick* joystick = SteeringControlsBuilder::BuildJoystick(scene, hud, "JoystickControls", director.Arena.PlayerSteering);
  ui.JoystickControls = &joystick->GetGameObject();
  ui.SwipeSteering = SteeringControlsBuilder::BuildSwipeArea(scene, hud, "SwipeControls", "DirectionArrow", director.Arena);
  ui.SwipeControls = &ui.SwipeSteering->GetGameObject();
  director.swipeSteering = ui.SwipeSteering;
  GameObject* sideToggle = scene.CreateObject("SideToggle", hud);
  sideToggle->SetActive(false);
  ui.SideToggle = SteeringControlsBuilder::AddSideToggle(*sideToggle, *joystick);
  // Keys and a gamepad steer in every scheme.
  hud->AddComponent<UI::Controls::KeyboardAndGamepadSteering>()->arena = &director.Arena;
}

void BuildHud(Engine::Scene& scene, InterfaceBuilder& ui, GameObject* root, Core::MatchDirector& director, const Command& send) {
  ui.HudPanel = Page(scene, root, "HUD");
  GameObject* hud = &ui.HudPanel->GetGameObject();
  BuildControls(scene, ui, hud, director);

  GameObject* score = scene.CreateObject("ScoreLabel", hud);
  Rect(score, {0.0f, 1.0f}, {24, -20}, {420, 40});
  ui.ScoreLabel = Label(score, "Your Score : 0", 30, Engine::TextAnchor::MiddleLeft);
  KeepInSafeArea(score);

  GameObject* minimap = scene.CreateObject("Minimap", hud);
  UI::MinimapView::Build(*Rect(minimap, {1.0f, 0.0f}, {-20, 20}, {150, 150}), &director.Arena, 150.0f);
  KeepInSafeArea(minimap);
  // Below the score, kills and (in portrait) rank lines.
  MakeIconButton(scene, hud, "CycleControlsButton", Art::Icons::Get().Controls, {0.0f, 1.0f}, {24, -118}, {56, 56}, Panel, "CycleControls", send);
  KeepInSafeArea(hud->FindChild("CycleControlsButton"));
}

UI::ContinueOfferPanel* BuildOfferPopup(Engine::Scene& scene, GameObject* root, const char* name, const Command& send) {
  Engine::CanvasGroup* group = PopupPage(scene, root, name, {0, -5}, {470, 380});
  GameObject* popup = &group->GetGameObject();

  GameObject* title = scene.CreateObject("Title", popup);
  Rect(title, {0.5f, 0.5f}, {0, 130}, {460, 60});
  Label(title, "Continue?", 44, Engine::TextAnchor::MiddleCenter)->Bold = true;

  GameObject* countdown = scene.CreateObject("Countdown", popup);
  Rect(countdown, {0.5f, 0.5f}, {0, 60}, {200, 70});
  auto* countdownLabel = Label(countdown, "5", 56, Engine::TextAnchor::MiddleCenter, Accent);

  GameObject* revives = scene.CreateObject("RevivesLeft", popup);
  Rect(revives, {0.5f, 0.5f}, {0, 10}, {400, 36});
  auto* revivesLabel = Label(revives, "", 24, Engine::TextAnchor::MiddleCenter, InkSoft);

  auto* watch = MakeButton(scene, popup, "WatchButton", "Watch & Revive", {0.5f, 0.5f}, {0, -50}, {320, 64}, Accent, "", send);
  watch->GetGameObject().AddComponent<UI::ButtonPulse>();
  GameObject* watchHint = scene.CreateObject("WatchHint", popup);
  Rect(watchHint, {0.5f, 0.5f}, {0, -95}, {400, 30});
  Label(watchHint, "Watch a short video to keep your score", 18, Engine::TextAnchor::MiddleCenter, InkSoft);
  auto* noThanks = MakeButton(scene, popup, "NoThanksButton", "No Thanks", {0.5f, 0.5f}, {0, -140}, {220, 48}, Panel, "", send);

  // The scene wires the popup's parts before its first opening (Awake runs then).
  popup->SetActive(false);
  auto* panel = popup->AddComponent<UI::ContinueOfferPanel>();
  panel->group = group;
  panel->watchButton = watch;
  panel->noThanksButton = noThanks;
  panel->countdownLabel = countdownLabel;
  panel->revivesLeftLabel = revivesLabel;
  return panel;
}

// The offer to start as a big snake is the continue popup with its own words: no revives line, no
// hint, and the watch button moved up into the hint's place.
UI::ContinueOfferPanel* BuildBigSnakeOffer(Engine::Scene& scene, GameObject* root, const Command& send) {
  UI::ContinueOfferPanel* panel = BuildOfferPopup(scene, root, "BigSnakeOffer", send);
  GameObject& popup = panel->GetGameObject();
  panel->placement = "big_snake";
  GameObject* title = popup.Find("Title");
  auto* titleText = title->GetComponent<Engine::Text>();
  titleText->SetText("With Big Snake!");
  // The longer title gets a wider line and shrinks to fit it, down to 24.
  title->GetComponent<RectTransform>()->SizeDelta.x = 560.0f;
  titleText->ResizeTextForBestFit = true;
  titleText->ResizeTextMinSize = 24;
  titleText->ResizeTextMaxSize = titleText->FontSize;
  popup.Find("WatchButton/Label")->GetComponent<Engine::Text>()->SetText("Start Big");
  popup.Find("NoThanksButton/Label")->GetComponent<Engine::Text>()->SetText("Play Normal");
  popup.Find("RevivesLeft")->SetActive(false);
  popup.Find("WatchHint")->SetActive(false);
  panel->revivesLeftLabel = nullptr;
  popup.Find("WatchButton")->GetComponent<RectTransform>()->AnchoredPosition.y = 0.0f;
  // A new encouragement each time the offer opens, between the two buttons.
  GameObject* line = scene.CreateObject("Motivation", &popup);
  Rect(line, {0.5f, 0.5f}, {0, -72}, {440, 34});
  Label(line, "", 24, Engine::TextAnchor::MiddleCenter, Color{110.0f / 255.0f, 235.0f / 255.0f, 120.0f / 255.0f, 1.0f})->Bold = true;
  line->AddComponent<UI::PopupMotivation>()->messages = {
      "Start like a boss!", "Instant giant!",           "Born to rule!",           "Dominate from the start!", "Size up now!",
      "Big snake energy!",  "Start strong!",            "Grow up fast!",           "Hungry for the top?",      "Become the legend!",
      "Start big, finish bigger!", "Big snake, bigger dreams!", "Big start, top score!", "Size matters. Start huge!"};
  return panel;
}

}  // namespace

InterfaceBuilder InterfaceBuilder::Build(Engine::Scene& scene, Core::MatchDirector& director, const Command& sendCommand) {
  InterfaceBuilder ui;
  scene.CreateObject("EventSystem")->AddComponent<Engine::EventSystem>();
  GameObject* root = scene.CreateObject("Canvas");
  ui.Canvas = root->AddComponent<Engine::Canvas>();
  auto* scaler = root->AddComponent<Engine::CanvasScaler>();
  // The short side of the screen is 600 canvas units whichever way the window is turned.
  scaler->ReferenceResolution = {600.0f, 600.0f};
  scaler->MatchWidthOrHeight = 1.0f;
  root->AddComponent<RectTransform>();
  ui.Orientation = scene.CreateObject("Orientation")->AddComponent<UI::OrientationController>();
  ui.Orientation->scaler = scaler;
  ui.Orientation->CameraResized = [&director] { director.UpdateVisibleBounds(); };

  BuildHud(scene, ui, root, director, sendCommand);
  // The leaderboard shows on the menu pages and in online matches, so it is not part of the HUD page.
  GameObject* board = scene.CreateObject("LeaderboardArea", root);
  ui.Leaderboard = UI::LeaderboardPanel::Build(*Rect(board, {1.0f, 1.0f}, {-20, -16}, {320, 180}));
  KeepInSafeArea(board);
  director.leaderboard = ui.Leaderboard;
  BuildMenu(scene, ui, root, sendCommand);
  ui.ContinuePopup = BuildOfferPopup(scene, root, "ContinuePopup", sendCommand);
  ui.BigSnakeOffer = BuildBigSnakeOffer(scene, root, sendCommand);
  GameObject* toast = scene.CreateObject("ToastArea", root);
  // Low enough to leave the PLAY button clear, above the menu's score lines.
  ui.Toast = UI::MessageToast::Build(*Rect(toast, {0.5f, 0.0f}, {0, 100}, {600, 60}));
  ui.MenuPanel->GetGameObject().Find("PrivacyPolicyButton")->GetComponent<UI::PrivacyPolicyButton>()->messageToast = ui.Toast;
  return ui;
}

}  // namespace Scenes
