/*
 * Runs the app's pages and matches as a state machine over the shared match session. Commands and
 * the back key ask for page changes, while Update fades panels, notices a death, counts the death
 * screen down to the menu, watches the connection and refreshes the labels. A start goes from
 * HandleCommand, past an optional big-snake offer, to BeginMatch; a death goes through
 * OnPlayerDied to a revive or to OnMatchEnded. Awake has to run before commands and updates,
 * because it creates the schedules that are later used without a null check.
 */
#include "Core/GameFlowController.h"

#include <algorithm>

#include "Ads/AdsManager.h"
#include "Core/ArenaLife.h"
#include "Core/MatchDirector.h"
#include "Core/PlayerSkillRating.h"
#include "Gameplay/ArenaTuning.h"
#include "Gameplay/SnakeActor.h"
#include "Services/AnalyticsTracker.h"
#include "Services/FirebaseService.h"
#include "Services/GamesSchedule.h"
#include "Settings/StoredSettings.h"
#include "Services/PlayGamesService.h"
#include "UI/ContinueOfferPanel.h"
#include "UI/Controls/ControlScheme.h"
#include "UI/Controls/ControlSideToggle.h"
#include "UI/Controls/SwipeSteering.h"
#include "UI/LeaderboardPanel.h"
#include "UI/MessageToast.h"
#include "UI/NoInternetPanel.h"
#include "UI/PreparingArenaOverlay.h"
#include "UI/RateUsPanel.h"
#include "UI/SettingsScreen.h"
#include "UI/SkinSelectionScreen.h"
#include "UI/ThemeSelectionScreen.h"
#include "Utilities/RenderQuality.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Saturating.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"
#include "platform/ui/SystemOverlay.h"

namespace Core {
namespace {

using Engine::Time;

constexpr float DeathScreenSeconds = 1.7f;
// Alpha change per second, so a full fade takes 1 / 5 = 0.2 seconds.
constexpr float FadeRate = 5.0f;
constexpr const char* DefaultPlayerName = "Your Name";
constexpr const char* NoInternetMessage = "Check Your Internet Connection";

// The state as analytics names the screen.
std::string_view ScreenName(GameState state) {
  switch (state) {
    case GameState::Menu: return "menu";
    case GameState::Playing: return "playing";
    case GameState::Dead: return "dead";
    case GameState::Skins: return "skins";
    case GameState::Settings: return "settings";
    case GameState::Themes: return "themes";
  }
  return "menu";
}

// Checked before an offer opens. The advert can still fail to start afterwards, so callers also
// test what ShowRewarded returns.
bool RewardedReady() { return Ads::AdsManager::Instance && Ads::AdsManager::Instance->IsRewardedReady(); }

void Fade(Engine::CanvasGroup* group, bool visible) {
  if (!group) return;
  // At 60 frames a second a step is 5 / 60, about 0.083, so a full fade takes about 12 frames. The
  // clamp makes it end at exactly 0 or 1.
  const float step = FadeRate * Time::DeltaTime();
  group->Alpha = std::clamp(group->Alpha + (visible ? step : -step), 0.0f, 1.0f);
  // A panel keeps taking input while it fades out and stops once its alpha is exactly 0.
  group->Interactable = group->BlocksRaycasts = group->Alpha > 0.0f;
}

// The notification permission is asked a moment after the main scene starts, if the menu shows.
Engine::Routine AskPushPermissionSoon(std::weak_ptr<const bool> alive) {
  co_await Engine::WaitRealSeconds(1.0);
  // The conditions are tested after the wait, because the controller may be gone or the player may
  // have left the menu by then. A request dropped here gets another chance in OnMatchEnded.
  if (!alive.expired() && GameFlowController::State() == GameState::Menu && !UI::NoInternetPanel::AnyOpen()) {
    Services::FirebaseService::RequestPushPermissionOnce();
  }
}

}  // namespace

GameFlowController::GameFlowController() = default;
GameFlowController::~GameFlowController() = default;

void GameFlowController::SetState(GameState next) {
  Session().state = next;
  // Each death reloads the timer. Update counts it down, and EndMatch can cut it short.
  if (next == GameState::Dead) Session().deathScreenTimer = DeathScreenSeconds;
}

void GameFlowController::OnPlayerScore(int score) { Session().liveScore = score; }

// The final score has to be in place before Update sees the Dead state, since OnPlayerDied reports
// it and a revive starts from it.
void GameFlowController::OnPlayerDeath(int score) { Session().liveScore = Session().finalScore = score; }

void GameFlowController::ResetSession() {
  Session().Reset();
  Gameplay::SnakeActor::nextId = 0;
  Gameplay::SnakeActor::ViewMinX = Gameplay::SnakeActor::ViewMinY = -1000.0f;
  Gameplay::SnakeActor::ViewMaxX = Gameplay::SnakeActor::ViewMaxY = 1000.0f;
  Gameplay::ArenaTuning::ResetForTests();
  Utilities::RenderQuality::ResetStatics();
  UI::ThemeSelectionScreen::ResetStatics();
  UI::NoInternetPanel::ResetStatics();
}

void GameFlowController::Awake() {
  // The callback captures nothing and State is static, so it does not depend on this controller
  // staying alive.
  Services::AnalyticsTracker::StateName = [] { return ScreenName(State()); };
  Services::AnalyticsTracker::Ensure(GetScene());
  // Without both score texts and the HUD's rectangle no labels are created; UpdateLabels tests for
  // that case.
  if (scoreLabel && finalScoreLabel && hudPanel) {
    if (auto* hudRect = hudPanel->GetGameObject().GetComponent<Engine::RectTransform>()) labels.Create(*scoreLabel, *finalScoreLabel, *hudRect);
  }
  ApplyRemoteConfig();
  // These values match the menu page, so a start in the Menu state shows no fade.
  if (menuPanel) menuPanel->Alpha = 1.0f;
  if (hudPanel) hudPanel->Alpha = 0.0f;
  if (settingsPanel) settingsPanel->Alpha = 0.0f;
  if (skinsPanel) skinsPanel->Alpha = 0.0f;
  if (themesPanel) themesPanel->Alpha = 0.0f;
}

// The pages beside the arena show the preview snake on its stage; the camera goes there and comes
// back when the page closes.
void GameFlowController::OpenPreviewPage(GameState page) {
  if (matchDirector) {
    // An existing preview snake is reused. Its name is set on each opening, because the player may
    // have edited it since.
    if (!matchDirector->Arena.PreviewSnake) matchDirector->SpawnPreviewSnake();
    matchDirector->previewSnakeName = PlayerName();
  }
  SetState(page);
  if (Engine::Camera* camera = GetScene().MainCamera()) {
    // Saved before the camera moves. Opening a page on top of another would store the stage
    // position here and lose the menu's, so callers make sure the state is Menu first.
    menuCameraPosition = camera->GetTransform().Position();
    camera->GetTransform().SetPosition({200.0f, 0.0f, -10.0f});
    if (matchDirector) matchDirector->UpdateVisibleBounds();
  }
}

void GameFlowController::ClosePreviewPage() {
  SetState(GameState::Menu);
  if (Engine::Camera* camera = GetScene().MainCamera()) {
    camera->GetTransform().SetPosition(menuCameraPosition);
    if (matchDirector) matchDirector->UpdateVisibleBounds();
  }
}

// Opening needs the Menu state and closing needs the Settings state, so a repeated or misplaced
// command changes nothing.
void GameFlowController::SettingsCommand(bool open) {
  if (open && State() == GameState::Menu) {
    OpenPreviewPage(GameState::Settings);
    // The preview snake wears the saved skin; the skin page itself stays hidden.
    if (skinSelection) {
      skinSelection->Open();
      skinSelection->Close();
    }
    if (settings) settings->Open();
    if (settingsSideToggle) settingsSideToggle->ApplySavedSide();
  } else if (!open && State() == GameState::Settings) {
    ClosePreviewPage();
    if (settings) settings->Close();
  }
}

// The scene is built while the loading sequence still runs, so the game-services sign-in waits for
// the first frame: the loading sequence's own step comes first, and this one then does nothing.
void GameFlowController::Start() {
  Services::PlayGamesService::Start();
  GetScene().Routines().Start(AskPushPermissionSoon(Liveness()));
}

void GameFlowController::SkinsCommand(bool open) {
  if (open && State() == GameState::Menu) {
    OpenPreviewPage(GameState::Skins);
    if (skinSelection) skinSelection->Open();
  } else if (!open && State() == GameState::Skins) {
    ClosePreviewPage();
    if (skinSelection) skinSelection->Close();
  }
}

// The theme page looks at the preview snake through its window. Opened from the skins page, it
// closes that page first and reopens it when it closes.
void GameFlowController::ThemesCommand(bool open) {
  if (open && themeSelection && (State() == GameState::Menu || State() == GameState::Skins)) {
    if (State() == GameState::Skins) {
      HandleCommand("CloseSkins");
      // Remembered until the theme page closes. When that page is opened from the menu the flag
      // stays false, and closing leads back to the menu.
      themesFromSkins = true;
    }
    // The skins page has closed by now, so the camera is back at the menu position when it is
    // saved again.
    OpenPreviewPage(GameState::Themes);
    themeSelection->Open();
  } else if (!open && State() == GameState::Themes) {
    ClosePreviewPage();
    if (themesFromSkins) {
      // Cleared before the skins page reopens, so a later visit from the menu does not end on the
      // skins page.
      themesFromSkins = false;
      HandleCommand("OpenSkins");
    }
  }
}

// Passes the current field values as defaults, so the values set in the scene serve when the
// config has none. Both schedules are created whatever the config says, which lets later code call
// IsDue directly.
void GameFlowController::ApplyRemoteConfig() {
  using Services::FirebaseService;
  bigSnakeStartScore = FirebaseService::GetInt(FirebaseService::KeyBigSnakeStartScore, bigSnakeStartScore);
  const bool offerEnabled = FirebaseService::GetBool(FirebaseService::KeyBigSnakeOfferEnabled, true);
  continueOfferSeconds = FirebaseService::GetFloat(FirebaseService::KeyContinueOfferSeconds, continueOfferSeconds);
  maxRevivesPerMatch = FirebaseService::GetInt(FirebaseService::KeyMaxRevivesPerMatch, maxRevivesPerMatch);
  interstitialSchedule = std::make_unique<Services::GamesSchedule>(FirebaseService::KeyInterstitialAd, "interstitial_next_at", 1, 2, 3);
  bigSnakeSchedule = std::make_unique<Services::GamesSchedule>(FirebaseService::KeyBigSnakeOffer, "big_snake_next_at", offerEnabled ? 1 : 0, 0, 1);
}

std::string GameFlowController::PlayerName() const {
  // A missing input counts as empty text. Empty or blank names become the default name, and other
  // names lose their outer white space.
  const std::string_view name = Engine::Utf8::TrimWhiteSpace(playerNameInput ? playerNameInput->GetText() : std::string_view{});
  return name.empty() ? DefaultPlayerName : std::string(name);
}

void GameFlowController::Toast(const std::string& text) const {
  if (messageToast) messageToast->Show(text);
}

void GameFlowController::HandleCommand(const std::string& command) {
  // The rate-us prompt covers the menu, but a key or a pad can still press the menu's buttons.
  if (rateUs && rateUs->IsOpen() && State() == GameState::Menu) return;
  if (command == "CycleControls") {
    if (State() == GameState::Playing) CycleControls();
  } else if (command == "OpenSettings" || command == "CloseSettings") {
    SettingsCommand(command == "OpenSettings");
  } else if (command == "OpenHighScores" || command == "OpenAchievements") {
    if (State() == GameState::Menu) OpenGameServicesScreen(command == "OpenHighScores");
  } else if (command == "OpenSkins" || command == "CloseSkins") {
    SkinsCommand(command == "OpenSkins");
  } else if (command == "StartMatch") {
    // The state is still Menu while the big-snake offer is open, so the offer itself must be
    // tested too. Otherwise another press could start a match behind it.
    if (State() == GameState::Menu && !(bigSnakeOffer && bigSnakeOffer->IsOpen())) StartMatchCommand();
  } else if (command == "StartOnlineMatch") {
    if (State() != GameState::Menu) return;
    if (!Reachable()) {
      Services::FirebaseService::LogEvent("no_internet", {Services::FirebaseService::Text("action", "start_online")});
      Toast(NoInternetMessage);
      return;
    }
    // Carries the online choice through the shared StartMatch path and is cleared straight after.
    // An offer may outlast that, so TryOfferBigSnake keeps its own copy in pendingOnline.
    startingOnlineMatch = true;
    HandleCommand("StartMatch");
    startingOnlineMatch = false;
  } else if (command == "OpenThemes" || command == "CloseThemes") {
    ThemesCommand(command == "OpenThemes");
  } else if (command == "RateApp") {
    if (State() == GameState::Menu && rateUs) rateUs->ShowNow();
  } else {
    Engine::Log::Warning("[Flow] Unknown command '" + command + "' ignored");
  }
}

void GameFlowController::OpenGameServicesScreen(bool highScores) {
  const char* screen = highScores ? "high_scores" : "achievements";
  // The service may call back late, so liveness is tested before anything of this controller is
  // used. The screen pointer can be kept because it refers to a string literal.
  auto unavailable = [this, alive = Liveness(), screen](const std::string& message) {
    if (alive.expired()) return;
    Services::FirebaseService::LogEvent("play_games_open", {Services::FirebaseService::Text("screen", screen),
                                                            Services::FirebaseService::Text("result", "unavailable")});
    Toast(message);
  };
  if (highScores) {
    Services::PlayGamesService::ShowHighScores(unavailable);
  } else {
    Services::PlayGamesService::ShowAchievements(unavailable);
  }
}

void GameFlowController::StartMatchCommand() {
  // When an offer opens, its callbacks begin the match later; it begins here only if no offer was
  // made.
  if (!TryOfferBigSnake(startingOnlineMatch)) BeginMatch(startingOnlineMatch, 0);
}

bool GameFlowController::TryOfferBigSnake(bool online) {
  if (!Services::FirebaseService::GetBool(Services::FirebaseService::KeyBigSnakeOfferEnabled, true)) return false;
  // A start score of zero or less also rules the offer out, since watching the advert would then
  // bring no gain over a plain start.
  if (!bigSnakeSchedule->IsDue() || !bigSnakeOffer || !RewardedReady() || bigSnakeStartScore <= 0) return false;
  pendingOnline = online;
  // Counted as shown on opening, whatever the player then chooses.
  bigSnakeSchedule->MarkShown();
  bigSnakeOffer->Open(
      continueOfferSeconds, 0,
      [this] {
        // If an advert starts, its callback begins the match, by default with 1000 points when
        // rewarded and 0 when not. If none starts, the match begins below with 0, so the player is
        // not left waiting.
        const bool showing = Ads::AdsManager::Instance && Ads::AdsManager::Instance->ShowRewarded(
                                                             [this, alive = Liveness()](bool rewarded) {
                                                               if (alive.expired()) return;
                                                               bigSnakeOffer->Hide();
                                                               BeginMatch(pendingOnline, rewarded ? bigSnakeStartScore : 0);
                                                             },
                                                             bigSnakeOffer->placement);
        if (!showing) {
          bigSnakeOffer->Hide();
          BeginMatch(pendingOnline, 0);
        }
      },
      [this] { BeginMatch(pendingOnline, 0); });
  return true;
}

void GameFlowController::BeginMatch(bool online, int startScore) {
  // The first successful call leaves the Menu state, so a late second callback returns here and
  // cannot start another match.
  if (State() != GameState::Menu || !matchDirector) return;
  SetState(GameState::Playing);
  Session().revivesUsed = 0;
  Session().onlineMatch = online;
  secondsOffline = 0.0f;
  lostConnection = false;
  // Reads the state and the online flag, so both must be set before this call.
  ApplyMatchMode();
  matchDirector->SetBotCountForMode(online);
  matchDirector->SpawnPlayer(PlayerName(), startScore, false);
  if (ArenaLife* life = matchDirector->Life()) life->OnMatchStart(online);
  matchDirector->SeedTopSnakes(startScore);
  Session().matchKills = 0;
  // Has to follow SpawnPlayer, because it puts the saved skin on the snake found in the arena.
  PreparePlayer();
  matchStartedAt = Time::RealtimeSinceStartup();
  Services::FirebaseService::LogMatchStart(online, startScore);
  // Zero means no life has ended yet, so a first match is not logged as a replay. A death at 100
  // seconds and a start at 130 log 30; a start at 160 logs nothing, since the limit is strict.
  if (lastLifeEndedAt > 0 && matchStartedAt - lastLifeEndedAt < 60.0) {
    Services::FirebaseService::LogPlayAgain(static_cast<float>(matchStartedAt - lastLifeEndedAt));
  }
  if (online && Gameplay::ArenaTuning::PreparingArena() && matchDirector->leaderboard)
    UI::PreparingArenaOverlay::Show(matchDirector->leaderboard->GetGameObject(), 1.2f);
}

// Shared by match start and revive: each spawn needs the saved skin and freshly reset steering.
void GameFlowController::PreparePlayer() {
  if (skinSelection && matchDirector && matchDirector->Arena.Player) skinSelection->ApplySavedSkin(*matchDirector->Arena.Player);
  ApplyControlScheme();
}

void GameFlowController::ApplyControlScheme() {
  using UI::Controls::ControlScheme;
  const ControlScheme::Mode mode = ControlScheme::Current();
  if (joystickControls) joystickControls->SetActive(mode == ControlScheme::Mode::Joystick);
  // The swipe controls serve both Arrow and Classic; classicMode below tells the two apart.
  if (swipeControls) swipeControls->SetActive(mode != ControlScheme::Mode::Joystick);
  if (swipeSteering) {
    swipeSteering->classicMode = mode == ControlScheme::Mode::Classic;
    swipeSteering->ResetSteering();
  }
  if (hudSideToggle) hudSideToggle->ApplySavedSide();
}

void GameFlowController::CycleControls() {
  using UI::Controls::ControlScheme;
  const ControlScheme::Mode mode = ControlScheme::Next(ControlScheme::Current());
  ControlScheme::SetCurrent(mode);
  ApplyControlScheme();
  // Analytics gets fixed names, with Arrow logged as "swipe", while the toast shows the scheme's
  // display name.
  Services::FirebaseService::LogSettingChange(
      "control_scheme", mode == ControlScheme::Mode::Arrow ? "swipe" : mode == ControlScheme::Mode::Joystick ? "joystick" : "classic");
  Toast(std::string(ControlScheme::DisplayName(mode)) + " Control");
}

void GameFlowController::ApplyMatchMode() {
  if (!matchDirector) return;
  // True on the pages outside a match and in online matches. An offline match hides the name
  // plates and the leaderboard, both in play and on the death screen.
  const bool extras = (State() != GameState::Playing && State() != GameState::Dead) || Session().onlineMatch;
  matchDirector->NamePlatesAllowed = extras;
  if (matchDirector->leaderboard) matchDirector->leaderboard->GetGameObject().SetActive(extras);
}

void GameFlowController::Update() {
  // Idle at zero or below, as with the starting value of -1. A positive value runs down, and Quit
  // is called once, on the frame that reaches zero.
  if (quitCountdown > 0.0f) {
    quitCountdown -= Time::DeltaTime();
    if (quitCountdown <= 0.0f && Quit) Quit();
  }
  if (Engine::Input::BackPressed() && !UI::NoInternetPanel::AnyOpen()) HandleBackKey();
  FadePanels();

  // Comparing with the last frame's state makes this run once per death. It comes before the
  // countdown because it may open the offer, which holds the timer, or end the match at once.
  if (State() == GameState::Dead && previousState != GameState::Dead) OnPlayerDied();
  if (State() == GameState::Dead && !(continueOffer && continueOffer->IsOpen())) {
    Session().deathScreenTimer -= Time::DeltaTime();
    // The test is strict, so a timer that EndMatch set to 0 ends the death screen on the next step
    // with a positive frame time.
    if (Session().deathScreenTimer < 0.0f) {
      SetState(GameState::Menu);
      OnMatchEnded();
    }
  }
  // Stored after the death steps, so they still see the old value. A death set later than this is
  // noticed in the next Update.
  previousState = State();

  WatchConnection();
  UpdateLabels();
}

void GameFlowController::UpdateLabels() {
  if (labels.scoreLabel) labels.UpdateScore(CurrentScore());
  if (State() == GameState::Playing && matchDirector && matchDirector->Arena.Player) {
    // Copied to the session during play, so the count is still there for the death report and for
    // the snake that a revive spawns.
    Session().matchKills = matchDirector->Arena.Player->Kills;
    Services::PlayGamesService::OnScore(CurrentScore());
  }
  // Runs before the label test, since name plates and the leaderboard must follow the match mode
  // even without labels.
  ApplyMatchMode();
  if (!labels.scoreLabel) return;
  labels.PlaceKillsAndRank();
  if (matchDirector) labels.UpdateRank(Session().onlineMatch, matchDirector->Arena);
  labels.UpdateKills(Session().matchKills);
  labels.PlaceBestScoreLabel();
  if (labels.UpdateFinalScore(FinalScore())) {
    // Only a higher score is stored: with a best of 500, another 500 writes nothing. The write
    // comes before the refresh below, so the label can pick up the new best.
    if (FinalScore() > Settings::Read(Settings::PlayerPrefsKeys::BestScore)) {
      Engine::PlayerPrefs::SetInt(Settings::PlayerPrefsKeys::BestScore.Name, FinalScore());
      Engine::PlayerPrefs::Save();
    }
    labels.RefreshBestScoreLabel();
  }
}

void GameFlowController::HandleBackKey() {
  // A system dialog or the game service's screen takes the key itself.
  if (Platform::SystemOverlay::IsShowing()) return;
  Services::FirebaseService::LogButtonClick("System/Back", Services::AnalyticsTracker::CurrentScreen());
  if (State() == GameState::Settings) {
    SettingsCommand(false);
    return;
  }
  if (State() == GameState::Themes) {
    ThemesCommand(false);
    return;
  }
  if (State() == GameState::Skins) {
    SkinsCommand(false);
    return;
  }
  // During play and on the death screen the key is logged but does nothing more.
  if (State() != GameState::Menu) return;
  if (rateUs && rateUs->IsOpen()) {
    rateUs->Later();
    return;
  }
  // Back declines the offer, not the match: it begins without bonus points, in the mode kept from
  // the start command.
  if (bigSnakeOffer && bigSnakeOffer->IsOpen()) {
    Services::FirebaseService::LogAdOffer(bigSnakeOffer->placement, "declined");
    bigSnakeOffer->Hide();
    BeginMatch(pendingOnline, 0);
    return;
  }
  if (Quit) Quit();
}

// Runs each frame for the five panels. The Dead state matches none of them, so they all fade out
// on the death screen.
void GameFlowController::FadePanels() {
  Fade(menuPanel, State() == GameState::Menu);
  Fade(hudPanel, State() == GameState::Playing);
  Fade(settingsPanel, State() == GameState::Settings);
  Fade(skinsPanel, State() == GameState::Skins);
  Fade(themesPanel, State() == GameState::Themes);
}

void GameFlowController::OnPlayerDied() {
  Services::PlayGamesService::ReportMatch(FinalScore(), Session().matchKills);
  if (matchDirector) {
    const MatchDirector::Motion motion = matchDirector->ReadMotion();
    Services::FirebaseService::LogMatchEnd(Session().onlineMatch, FinalScore(), Session().matchKills, Session().revivesUsed,
                                           static_cast<float>(Time::RealtimeSinceStartup() - matchStartedAt),
                                           matchDirector->LastDeathCause, matchDirector->LastKillerStyle);
    // Lives under 10 seconds are left out of the motion log, but their length still goes to the
    // skill rating below.
    if (motion.Seconds >= 10.0f) {
      Services::FirebaseService::LogPlayerMotion(motion.Seconds, motion.TurnPerSecond, motion.BoostShare, motion.InputsPerMinute);
    }
    PlayerSkillRating::ReportLife(FinalScore(), Session().matchKills, motion.Seconds);
  }
  lastLifeEndedAt = Time::RealtimeSinceStartup();
  Engine::PlayerPrefs::Save();
  // A life ended by a lost connection gets no continue offer. The flag stays set so that
  // OnMatchEnded can show the message.
  if (lostConnection) {
    EndMatch();
    return;
  }
  if (Session().revivesUsed < maxRevivesPerMatch && continueOffer && RewardedReady()) {
    // With 3 revives allowed and 1 used, the offer is given 2. When no offer opens, the death
    // screen timer simply runs out.
    continueOffer->Open(continueOfferSeconds, maxRevivesPerMatch - Session().revivesUsed, [this] { WatchToContinue(); }, [this] { EndMatch(); });
  }
}

void GameFlowController::WatchToContinue() {
  const bool showing = Ads::AdsManager::Instance && Ads::AdsManager::Instance->ShowRewarded(
                                                        [this, alive = Liveness()](bool rewarded) {
                                                          if (alive.expired()) return;
                                                          continueOffer->Hide();
                                                          // The state may have changed while the advert was
                                                          // showing, so a revive needs both the reward and the
                                                          // Dead state.
                                                          if (!rewarded || State() != GameState::Dead) {
                                                            EndMatch();
                                                            return;
                                                          }
                                                          const int played = Settings::Read(Settings::PlayerPrefsKeys::GamesPlayed);
                                                          // Takes one game off the stored count without going
                                                          // below zero: 5 becomes 4 and 0 stays 0. The
                                                          // saturating subtraction keeps even the smallest
                                                          // integer from overflowing.
                                                          Engine::PlayerPrefs::SetInt(Settings::PlayerPrefsKeys::GamesPlayed.Name, std::max(0, Engine::Saturating::Subtract(played, 1)));
                                                          Engine::PlayerPrefs::Save();
                                                          Session().revivesUsed += 1;
                                                          Services::FirebaseService::LogEvent(
                                                              "revive", {Services::FirebaseService::Int("revive_number", Session().revivesUsed)});
                                                          SetState(GameState::Playing);
                                                          // Set here as well, so that a death before the next
                                                          // Update still counts as a change to Dead. Otherwise
                                                          // OnPlayerDied would be skipped for it.
                                                          previousState = GameState::Playing;
                                                          matchDirector->SpawnPlayer(PlayerName(), FinalScore(), true);
                                                          // The new snake gets the old count back; without
                                                          // this, UpdateLabels would copy the new snake's own
                                                          // count over the session's.
                                                          if (matchDirector->Arena.Player) matchDirector->Arena.Player->Kills = Session().matchKills;
                                                          PreparePlayer();
                                                        },
                                                        continueOffer->placement);
  if (!showing) EndMatch();
}

// Sets the timer to zero instead of changing the state, so Update remains the one place that
// returns to the menu and calls OnMatchEnded.
void GameFlowController::EndMatch() {
  if (continueOffer && continueOffer->IsOpen()) continueOffer->Hide();
  if (State() == GameState::Dead) Session().deathScreenTimer = 0.0f;
}

void GameFlowController::OnMatchEnded() {
  // Asked first, and the result is kept so that the rate-us prompt does not follow a permission
  // request.
  const bool askedForPermission = Services::FirebaseService::RequestPushPermissionOnce();
  if (lostConnection) {
    lostConnection = false;
    Toast(NoInternetMessage);
    return;
  }
  // Marked as shown only when the advert really started, so a failed attempt leaves the schedule
  // unmarked for the next match.
  if (interstitialSchedule->IsDue() && Ads::AdsManager::Instance && Ads::AdsManager::Instance->ShowInterstitial("match_end")) {
    interstitialSchedule->MarkShown();
    return;
  }
  if (!askedForPermission && rateUs) rateUs->TryShow();
}

void GameFlowController::WatchConnection() {
  if (!Session().onlineMatch || State() != GameState::Playing || !matchDirector || !matchDirector->Arena.Player || lostConnection) return;
  // Unscaled time keeps the checks about a second apart even when game time is slowed or paused.
  const float now = Time::UnscaledTime();
  if (now < nextConnectionCheck) return;
  nextConnectionCheck = now + 1.0f;
  if (Reachable()) {
    secondsOffline = 0.0f;
    return;
  }
  // Each failed check counts as one second and a good one resets the sum. With the default grace
  // of 2.0, the second failure in a row ends the life.
  secondsOffline += 1.0f;
  if (secondsOffline >= offlineGraceSeconds) {
    lostConnection = true;
    // Ends the life through the snake's own flag and leaves the state alone. Setting
    // lostConnection first stops further checks and lets OnPlayerDied tell this death from others.
    matchDirector->Arena.Player->IsDead = true;
  }
}

}  // namespace Core
