/*
 * Assembles the whole game scene and returns its main parts. The arena comes first, then the
 * interface and the menu pages built on its canvas, then the flow controller that is linked to all
 * of them. Buttons are built before the controller exists, so they reach it through the `send`
 * callback. Activating the controller's object comes after its last link, and the audio and layout
 * helpers are installed at the end.
 */
#include "Scenes/GameScene.h"

#include "Ads/AdsManager.h"
#include "Audio/GeneratedClips.h"
#include "Core/GameFlowController.h"
#include "Core/MatchDirector.h"
#include "Scenes/NoInternetPanelBuilder.h"
#include "Scenes/RateUsPopupBuilder.h"
#include "Scenes/SettingsPageBuilder.h"
#include "Scenes/SkinsPageBuilder.h"
#include "Scenes/ThemesPageBuilder.h"
#include "UI/LeaderboardFit.h"
#include "UI/LeaderboardPanel.h"
#include "UI/OrientationController.h"
#include "UI/PopupFit.h"
#include "UI/SafeColumnFit.h"
#include "UI/SkinSelectionScreen.h"
#include "Utilities/RenderQuality.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Scenes {

GameScene GameScene::Build(Engine::Scene& scene) {
  GameScene built;
  // Comes first because the interface, the pages, the controller and the audio all take the
  // director, the camera or the arena from it.
  built.Arena = MainScene::Build(scene);

  // The controller's object stays inactive until its scene references are set, so its Awake sees them.
  Engine::GameObject* flowObject = scene.CreateObject("GameFlowController");
  flowObject->SetActive(false);
  // Looks the controller up on each command, since the component is added only after the pages
  // that receive this callback. A command sent before then is dropped. The object pointer is
  // captured by value, so the copies held by the interface and pages outlive this function's
  // locals.
  const auto send = [flowObject](const std::string& command) {
    if (auto* flow = flowObject->GetComponent<Core::GameFlowController>()) flow->HandleCommand(command);
  };
  built.Interface = InterfaceBuilder::Build(scene, *built.Arena.Director, send);
  // The ads manager may come and go with the loading sequence: it is looked up when asked.
  const PrivacyOptions privacy{[] { return Ads::AdsManager::Instance && Ads::AdsManager::Instance->PrivacyOptionsRequired(); },
                               [] {
                                 if (Ads::AdsManager::Instance) Ads::AdsManager::Instance->ShowPrivacyOptions();
                               }};
  const SettingsPageBuilder settingsPage = SettingsPageBuilder::Build(
      scene, &built.Interface.Canvas->GetGameObject(), SettingsPageBuilder::BuildPreviewWalls(scene), built.Arena.Director->Arena,
      built.Arena.Camera->GetGameObject().GetComponent<Utilities::RenderQuality>(), privacy, send);
  const SkinsPageBuilder skinsPage = SkinsPageBuilder::Build(scene, &built.Interface.Canvas->GetGameObject(), *built.Arena.Director, send);
  const ThemesPageBuilder themesPage =
      ThemesPageBuilder::Build(scene, &built.Interface.Canvas->GetGameObject(), built.Arena, send);
  // The skins screen needs the themes screen, which is built after it, so the link can only be
  // made here.
  skinsPage.Screen->themeScreen = themesPage.Screen;
  // After the pages, so that it fits the leaderboard to what their layouts did this frame.
  auto* boardFit = built.Interface.Leaderboard->GetGameObject().Parent()->AddComponent<UI::LeaderboardFit>();
  boardFit->panel = built.Interface.Leaderboard;
  // Pairs each page's game state with that page's root object; a new page that should affect the
  // leaderboard's fit needs an entry here.
  boardFit->pages = {{Gameplay::GameState::Skins, &skinsPage.Panel->GetGameObject()},
                     {Gameplay::GameState::Settings, &settingsPage.Panel->GetGameObject()},
                     {Gameplay::GameState::Themes, &themesPage.Panel->GetGameObject()}};
  built.NoInternet = BuildNoInternetPanel(scene, &built.Interface.Canvas->GetGameObject());
  // From here on `send` finds a controller, though its object is still inactive.
  Core::GameFlowController* flow = flowObject->AddComponent<Core::GameFlowController>();
  flow->skinsPanel = skinsPage.Panel;
  flow->skinSelection = skinsPage.Screen;
  flow->menuPanel = built.Interface.MenuPanel;
  flow->hudPanel = built.Interface.HudPanel;
  flow->settingsPanel = settingsPage.Panel;
  flow->settings = settingsPage.Screen;
  flow->settingsSideToggle = settingsPage.SideToggle;
  flow->themesPanel = themesPage.Panel;
  flow->themeSelection = themesPage.Screen;
  flow->matchDirector = built.Arena.Director;
  flow->playerNameInput = built.Interface.PlayerNameField;
  flow->continueOffer = built.Interface.ContinuePopup;
  flow->bigSnakeOffer = built.Interface.BigSnakeOffer;
  flow->scoreLabel = built.Interface.ScoreLabel;
  flow->finalScoreLabel = built.Interface.LastScoreLabel;
  flow->messageToast = built.Interface.Toast;
  // Built in place because only the controller keeps it. It shares the toast with the controller,
  // so both show their messages in the same spot.
  flow->rateUs = BuildRateUsPopup(scene, built.Interface.Canvas->GetGameObject(), built.Interface.Toast);
  flow->joystickControls = built.Interface.JoystickControls;
  flow->swipeControls = built.Interface.SwipeControls;
  flow->swipeSteering = built.Interface.SwipeSteering;
  flow->hudSideToggle = built.Interface.SideToggle;
  // The interface builder was given the director but not the camera, so the orientation controller
  // gets it here.
  built.Interface.Orientation->gameCamera = built.Arena.Camera;
  // A new controller link belongs above this line; set below it, the link would come too late for
  // Awake.
  flowObject->SetActive(true);
  built.Flow = flow;
  built.Audio = Audio::GeneratedClips::Install(scene, built.Arena.Director->Arena);
  // Captures the controller pointer itself and not the local `built`, so the callback does not
  // depend on a variable that ends with this function.
  UI::SafeColumnFit::Install(scene, [flow] { flow->PlaceBestScoreLabel(); });
  // Receives just the scene and no list of popups, so it runs after the pages and popups above
  // have been built.
  UI::PopupFit::AddToPopups(scene);
  return built;
}

}  // namespace Scenes
