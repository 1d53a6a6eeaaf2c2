#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Core/GameState.h"
#include "Gameplay/MatchSession.h"
#include "UI/MatchLabels.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class InputField;
class RectTransform;
class Text;
}  // namespace Engine

namespace Services {
class GamesSchedule;
}

namespace UI {
class ContinueOfferPanel;
class SettingsScreen;
class SkinSelectionScreen;
class ThemeSelectionScreen;
class MessageToast;
class RateUsPanel;
namespace Controls {
class ControlSideToggle;
class SwipeSteering;
}  // namespace Controls
}  // namespace UI

namespace Core {

class MatchDirector;

// The single owner of the app's page and match state. Menu and HUD buttons send command strings
// to `HandleCommand`; the controller starts matches in normal or online mode, reacts to the
// player's death with a continue offer, runs the short death screen back into the menu, maps the
// back key and fades the page panels. Everyone reads the static `State`; only `SetState` writes it.
class GameFlowController : public Engine::Component {
 public:
  GameFlowController();
  ~GameFlowController() override;

  // The session's state and scores, as the rest of the game names them.
  static GameState State() { return Gameplay::MatchSession::Current().State(); }
  static void SetState(GameState next);
  static int CurrentScore() { return Gameplay::MatchSession::Current().LiveScore(); }
  static int FinalScore() { return Gameplay::MatchSession::Current().FinalScore(); }
  // The director's reports on the player's snake: its score now, and its score at death (which
  // becomes the final score).
  static void OnPlayerScore(int score);
  static void OnPlayerDeath(int score);
  // Back to the start-up values of a game session (a new session, and tests): the session's state
  // and scores, snake ids, the view box, the tuning switches (read again on next use), the
  // quality switch and the no-internet panel's open flag.
  static void ResetSession();

  // Set in the scene; every page but the menu and the HUD may be missing.
  Engine::CanvasGroup* menuPanel = nullptr;
  Engine::CanvasGroup* hudPanel = nullptr;
  Engine::CanvasGroup* settingsPanel = nullptr;
  Engine::CanvasGroup* skinsPanel = nullptr;
  UI::SettingsScreen* settings = nullptr;
  UI::SkinSelectionScreen* skinSelection = nullptr;
  Engine::CanvasGroup* themesPanel = nullptr;
  UI::ThemeSelectionScreen* themeSelection = nullptr;
  UI::Controls::ControlSideToggle* settingsSideToggle = nullptr;
  MatchDirector* matchDirector = nullptr;
  Engine::InputField* playerNameInput = nullptr;
  UI::ContinueOfferPanel* continueOffer = nullptr;
  UI::ContinueOfferPanel* bigSnakeOffer = nullptr;
  Engine::Text* scoreLabel = nullptr;
  Engine::Text* finalScoreLabel = nullptr;
  UI::MessageToast* messageToast = nullptr;
  UI::RateUsPanel* rateUs = nullptr;
  Engine::GameObject* joystickControls = nullptr;
  Engine::GameObject* swipeControls = nullptr;
  UI::Controls::SwipeSteering* swipeSteering = nullptr;
  UI::Controls::ControlSideToggle* hudSideToggle = nullptr;
  // Whether the internet can be reached now (the device's network state); unset means reachable.
  std::function<bool()> IsInternetReachable;
  // Asked to end the app (the back key in the menu).
  std::function<void()> Quit;

  float offlineGraceSeconds = 2.0f;
  int bigSnakeStartScore = 1000;
  float continueOfferSeconds = 5.0f;
  int maxRevivesPerMatch = 3;
  float quitCountdown = -1.0f;

  void Awake() override;
  void Start() override;
  void Update() override;

  void HandleCommand(const std::string& command);
  void PlaceBestScoreLabel() { labels.PlaceBestScoreLabel(); }
  const UI::MatchLabels& Labels() const { return labels; }
  std::string PlayerName() const;
  bool OnlineMatch() const { return Gameplay::MatchSession::Current().OnlineMatch(); }
  int RevivesUsed() const { return Gameplay::MatchSession::Current().RevivesUsed(); }
  int MatchKills() const { return Gameplay::MatchSession::Current().MatchKills(); }
  float DeathScreenTimer() const { return Gameplay::MatchSession::Current().DeathScreenTimer(); }
  bool LostConnection() const { return lostConnection; }

 private:
  void ApplyRemoteConfig();
  void StartMatchCommand();
  void OpenGameServicesScreen(bool highScores);
  bool TryOfferBigSnake(bool online);
  void BeginMatch(bool online, int startScore);
  void ApplyMatchMode();
  void ApplyControlScheme();
  void PreparePlayer();
  void CycleControls();
  void UpdateLabels();
  void OnPlayerDied();
  void WatchToContinue();
  void EndMatch();
  void OnMatchEnded();
  void HandleBackKey();
  void OpenPreviewPage(GameState page);
  void ClosePreviewPage();
  void SettingsCommand(bool open);
  void SkinsCommand(bool open);
  void ThemesCommand(bool open);
  void FadePanels();
  void WatchConnection();
  void Toast(const std::string& text) const;
  bool Reachable() const { return !IsInternetReachable || IsInternetReachable(); }
  // For callbacks handed to services that outlive the scene (an advert still showing while the
  // game quits): expired once this controller is gone.
  std::weak_ptr<const bool> Liveness() const { return liveness; }

  static Gameplay::MatchSession& Session() { return Gameplay::MatchSession::Writable(); }

  bool startingOnlineMatch = false;
  bool pendingOnline = false;
  double matchStartedAt = 0.0;
  double lastLifeEndedAt = 0.0;
  float secondsOffline = 0.0f;
  float nextConnectionCheck = 0.0f;
  bool lostConnection = false;
  GameState previousState = GameState::Menu;
  bool themesFromSkins = false;
  Engine::Vector3 menuCameraPosition;
  UI::MatchLabels labels;
  std::unique_ptr<Services::GamesSchedule> interstitialSchedule;
  std::unique_ptr<Services::GamesSchedule> bigSnakeSchedule;
  std::shared_ptr<const bool> liveness = std::make_shared<const bool>(true);
};

}  // namespace Core
