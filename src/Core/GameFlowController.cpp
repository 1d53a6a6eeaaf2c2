#include "Core/GameFlowController.h"

#include <algorithm>

#include "Ads/AdsManager.h"
#include "Core/ArenaLife.h"
#include "Core/ArenaTuning.h"
#include "Core/MatchDirector.h"
#include "Core/PlayerPrefsKeys.h"
#include "Core/PlayerSkillRating.h"
#include "Gameplay/SnakeActor.h"
#include "Services/FirebaseService.h"
#include "Services/GamesSchedule.h"
#include "UI/ContinueOfferPanel.h"
#include "UI/Controls/ControlScheme.h"
#include "UI/Controls/ControlSideToggle.h"
#include "UI/Controls/SwipeSteering.h"
#include "UI/LeaderboardPanel.h"
#include "UI/MessageToast.h"
#include "UI/PreparingArenaOverlay.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace Core {
namespace {

using Engine::Time;

constexpr float DeathScreenSeconds = 1.7f;
constexpr float FadeRate = 5.0f;
constexpr const char* DefaultPlayerName = "Your Name";
constexpr const char* NoInternetMessage = "Check Your Internet Connection";

bool RewardedReady() { return Ads::AdsManager::Instance && Ads::AdsManager::Instance->IsRewardedReady(); }

void Fade(Engine::CanvasGroup* group, bool visible) {
  if (!group) return;
  const float step = FadeRate * Time::DeltaTime();
  group->Alpha = std::clamp(group->Alpha + (visible ? step : -step), 0.0f, 1.0f);
  group->Interactable = group->BlocksRaycasts = group->Alpha > 0.0f;
}

}  // namespace

GameFlowController::GameFlowController() = default;
GameFlowController::~GameFlowController() = default;

void GameFlowController::SetState(GameState next) {
  state = next;
  if (next == GameState::Dead) deathScreenTimer = DeathScreenSeconds;
}

void GameFlowController::ResetStatics() {
  state = GameState::Menu;
  deathScreenTimer = 0.0f;
  CurrentScore = 0;
  FinalScore = -1;
}

void GameFlowController::Awake() {
  if (scoreLabel && finalScoreLabel && hudPanel) {
    if (auto* hudRect = hudPanel->GetGameObject().GetComponent<Engine::RectTransform>()) labels.Create(*scoreLabel, *finalScoreLabel, *hudRect);
  }
  ApplyRemoteConfig();
  if (menuPanel) menuPanel->Alpha = 1.0f;
  if (hudPanel) hudPanel->Alpha = 0.0f;
}

void GameFlowController::ApplyRemoteConfig() {
  using Services::FirebaseService;
  bigSnakeStartScore = FirebaseService::GetInt("big_snake_start_score", bigSnakeStartScore);
  const bool offerEnabled = FirebaseService::GetBool("big_snake_offer_enabled", true);
  continueOfferSeconds = FirebaseService::GetFloat("continue_offer_seconds", continueOfferSeconds);
  maxRevivesPerMatch = FirebaseService::GetInt("max_revives_per_match", maxRevivesPerMatch);
  interstitialSchedule = std::make_unique<Services::GamesSchedule>("interstitial_ad", "interstitial_next_at", 1, 2, 3);
  bigSnakeSchedule = std::make_unique<Services::GamesSchedule>("big_snake_offer", "big_snake_next_at", offerEnabled ? 1 : 0, 0, 1);
}

std::string GameFlowController::PlayerName() const {
  const std::string_view name = Engine::Utf8::TrimWhiteSpace(playerNameInput ? playerNameInput->GetText() : std::string_view{});
  return name.empty() ? DefaultPlayerName : std::string(name);
}

void GameFlowController::Toast(const std::string& text) const {
  if (messageToast) messageToast->Show(text);
}

void GameFlowController::HandleCommand(const std::string& command) {
  if (command == "CycleControls") {
    if (state == GameState::Playing) CycleControls();
    return;
  }
  if (state == GameState::Playing) return;
  if (command == "StartMatch") {
    if (state == GameState::Menu && !(bigSnakeOffer && bigSnakeOffer->IsOpen())) StartMatchCommand();
  } else if (command == "StartOnlineMatch") {
    if (state != GameState::Menu) return;
    if (!Reachable()) {
      Toast(NoInternetMessage);
      return;
    }
    startingOnlineMatch = true;
    HandleCommand("StartMatch");
    startingOnlineMatch = false;
  }
}

void GameFlowController::StartMatchCommand() {
  if (!TryOfferBigSnake(startingOnlineMatch)) BeginMatch(startingOnlineMatch, 0);
}

bool GameFlowController::TryOfferBigSnake(bool online) {
  if (!Services::FirebaseService::GetBool("big_snake_offer_enabled", true)) return false;
  if (!bigSnakeSchedule->IsDue() || !bigSnakeOffer || !RewardedReady() || bigSnakeStartScore <= 0) return false;
  pendingOnline = online;
  bigSnakeSchedule->MarkShown();
  bigSnakeOffer->Open(
      continueOfferSeconds, 0,
      [this] {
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
  if (state != GameState::Menu || !matchDirector) return;
  SetState(GameState::Playing);
  revivesUsed = 0;
  onlineMatch = online;
  secondsOffline = 0.0f;
  lostConnection = false;
  ApplyMatchMode();
  matchDirector->SetBotCountForMode(online);
  matchDirector->SpawnPlayer(PlayerName(), startScore, false);
  if (ArenaLife* life = matchDirector->Life()) life->OnMatchStart(online);
  matchDirector->SeedTopSnakes(startScore);
  matchKills = 0;
  CurrentScore = startScore;
  PreparePlayer();
  matchStartedAt = Time::RealtimeSinceStartup();
  if (online && ArenaTuning::PreparingArena() && matchDirector->leaderboard)
    UI::PreparingArenaOverlay::Show(matchDirector->leaderboard->GetGameObject(), 1.2f);
}

void GameFlowController::PreparePlayer() { ApplyControlScheme(); }

void GameFlowController::ApplyControlScheme() {
  using UI::Controls::ControlScheme;
  const ControlScheme::Mode mode = ControlScheme::Current();
  if (joystickControls) joystickControls->SetActive(mode == ControlScheme::Mode::Joystick);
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
  Toast(std::string(ControlScheme::DisplayName(mode)) + " Control");
}

void GameFlowController::ApplyMatchMode() {
  if (!matchDirector) return;
  const bool extras = (state != GameState::Playing && state != GameState::Dead) || onlineMatch;
  matchDirector->NamePlatesAllowed = extras;
  if (matchDirector->leaderboard) matchDirector->leaderboard->GetGameObject().SetActive(extras);
}

void GameFlowController::Update() {
  if (quitCountdown > 0.0f) {
    quitCountdown -= Time::DeltaTime();
    if (quitCountdown <= 0.0f && Quit) Quit();
  }
  if (Engine::Input::BackPressed()) HandleBackKey();
  FadePanels();

  if (state == GameState::Dead && previousState != GameState::Dead) OnPlayerDied();
  if (state == GameState::Dead && !(continueOffer && continueOffer->IsOpen())) {
    deathScreenTimer -= Time::DeltaTime();
    if (deathScreenTimer < 0.0f) {
      SetState(GameState::Menu);
      OnMatchEnded();
    }
  }
  previousState = state;

  WatchConnection();
  UpdateLabels();
}

void GameFlowController::UpdateLabels() {
  if (labels.scoreLabel) labels.UpdateScore(CurrentScore);
  if (state == GameState::Playing && matchDirector && matchDirector->Player) matchKills = matchDirector->Player->Kills;
  ApplyMatchMode();
  if (!labels.scoreLabel) return;
  labels.PlaceKillsAndRank();
  if (matchDirector) labels.UpdateRank(onlineMatch, *matchDirector);
  labels.UpdateKills(matchKills);
  labels.PlaceBestScoreLabel();
  if (labels.UpdateFinalScore(FinalScore)) {
    if (FinalScore > Engine::PlayerPrefs::GetInt(UI::MatchLabels::BestScoreKey, 0)) {
      Engine::PlayerPrefs::SetInt(UI::MatchLabels::BestScoreKey, FinalScore);
      Engine::PlayerPrefs::Save();
    }
    labels.RefreshBestScoreLabel();
  }
}

void GameFlowController::HandleBackKey() {
  if (state != GameState::Menu) return;
  if (bigSnakeOffer && bigSnakeOffer->IsOpen()) {
    bigSnakeOffer->Hide();
    BeginMatch(pendingOnline, 0);
    return;
  }
  if (Quit) Quit();
}

void GameFlowController::FadePanels() {
  Fade(menuPanel, state == GameState::Menu);
  Fade(hudPanel, state == GameState::Playing);
}

void GameFlowController::OnPlayerDied() {
  if (matchDirector) {
    const MatchDirector::Motion motion = matchDirector->ReadMotion();
    PlayerSkillRating::ReportLife(FinalScore, matchKills, motion.Seconds);
  }
  lastLifeEndedAt = Time::RealtimeSinceStartup();
  Engine::PlayerPrefs::Save();
  if (lostConnection) {
    EndMatch();
    return;
  }
  if (revivesUsed < maxRevivesPerMatch && continueOffer && RewardedReady()) {
    continueOffer->Open(continueOfferSeconds, maxRevivesPerMatch - revivesUsed, [this] { WatchToContinue(); }, [this] { EndMatch(); });
  }
}

void GameFlowController::WatchToContinue() {
  const bool showing = Ads::AdsManager::Instance && Ads::AdsManager::Instance->ShowRewarded(
                                                        [this, alive = Liveness()](bool rewarded) {
                                                          if (alive.expired()) return;
                                                          continueOffer->Hide();
                                                          if (!rewarded || state != GameState::Dead) {
                                                            EndMatch();
                                                            return;
                                                          }
                                                          const int played = Engine::PlayerPrefs::GetInt(PlayerPrefsKeys::GamesPlayed, 0);
                                                          Engine::PlayerPrefs::SetInt(PlayerPrefsKeys::GamesPlayed, std::max(0, played - 1));
                                                          Engine::PlayerPrefs::Save();
                                                          revivesUsed += 1;
                                                          SetState(GameState::Playing);
                                                          previousState = GameState::Playing;
                                                          matchDirector->SpawnPlayer(PlayerName(), FinalScore, true);
                                                          if (matchDirector->Player) matchDirector->Player->Kills = matchKills;
                                                          CurrentScore = FinalScore;
                                                          PreparePlayer();
                                                        },
                                                        continueOffer->placement);
  if (!showing) EndMatch();
}

void GameFlowController::EndMatch() {
  if (continueOffer && continueOffer->IsOpen()) continueOffer->Hide();
  if (state == GameState::Dead) deathScreenTimer = 0.0f;
}

void GameFlowController::OnMatchEnded() {
  if (lostConnection) {
    lostConnection = false;
    Toast(NoInternetMessage);
    return;
  }
  if (interstitialSchedule->IsDue() && Ads::AdsManager::Instance && Ads::AdsManager::Instance->ShowInterstitial("match_end"))
    interstitialSchedule->MarkShown();
}

void GameFlowController::WatchConnection() {
  if (!onlineMatch || state != GameState::Playing || !matchDirector || !matchDirector->Player || lostConnection) return;
  const float now = Time::UnscaledTime();
  if (now < nextConnectionCheck) return;
  nextConnectionCheck = now + 1.0f;
  if (Reachable()) {
    secondsOffline = 0.0f;
    return;
  }
  secondsOffline += 1.0f;
  if (secondsOffline >= offlineGraceSeconds) {
    lostConnection = true;
    matchDirector->Player->IsDead = true;
  }
}

}  // namespace Core
