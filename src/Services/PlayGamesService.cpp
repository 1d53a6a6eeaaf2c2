/*
 * Signs the player in to the game service and sends it achievements and scores, or opens its
 * screens. Start signs in silently and WithSignIn with the service's dialog; both answers are
 * posted to the main thread, where OnSignIn sets signedIn and, on success, runs CatchUp. Each
 * achievement ladder keeps a count of the steps already sent and goes on from there, in order. The
 * counts are not stored, so a new process sends the reached steps again after sign-in.
 */
#include "Services/PlayGamesService.h"

#include <climits>
#include <utility>

#include "Services/FirebaseService.h"
#include "Services/GPGSIds.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PlayerPrefs.h"
#include "platform/gameservices/GameServices.h"

namespace Services {
namespace {

std::shared_ptr<Platform::GameServices> service;

void LogOpen(const char* screen, const char* result) {
  FirebaseService::LogEvent("play_games_open", {FirebaseService::Text("screen", screen), FirebaseService::Text("result", result)});
}

}  // namespace

// Entry i belongs to ScoreSteps[i], so the order must match; the kill ladder pairs with KillSteps
// in the same way.
const std::array<const char*, 5> PlayGamesService::ScoreAchievements{
    GPGSIds::achievement_first_bite, GPGSIds::achievement_snake_rookie, GPGSIds::achievement_growing_snake,
    GPGSIds::achievement_snake_hunter, GPGSIds::achievement_snake_legend};
const std::array<const char*, 5> PlayGamesService::KillAchievements{
    GPGSIds::achievement_first_blood, GPGSIds::achievement_snake_slayer, GPGSIds::achievement_killing_machine,
    GPGSIds::achievement_deadly_hunter, GPGSIds::achievement_ultimate_predator};

void PlayGamesService::SetSdk(std::shared_ptr<Platform::GameServices> sdk) { service = std::move(sdk); }

bool PlayGamesService::IsAvailable() { return service && !service->ApplicationId().empty(); }

int PlayGamesService::TotalKills() { return Engine::PlayerPrefs::GetInt("total_kills", 0); }

void PlayGamesService::Start() {
  // An unavailable service leaves `started` false, so a later call can still sign in.
  if (started || !IsAvailable()) return;
  started = true;
  service->Activate();
  // The answer comes on the service's thread; the ladders and the event log are the main thread's.
  service->SignIn(false, [](Platform::SignInStatus status) { Engine::MainThreadQueue::Post([status] { OnSignIn(status); }); });
}

void PlayGamesService::OnSignIn(Platform::SignInStatus status) {
  signedIn = status == Platform::SignInStatus::Success;
  FirebaseService::LogEvent("play_games_sign_in", {FirebaseService::Int("success", signedIn ? 1 : 0)});
  if (signedIn) CatchUp();
}

void PlayGamesService::CatchUp() {
  // Steps resent after a sign-in may have been reached long ago, so Unlock leaves them out of the
  // event log while this is set.
  catchingUp = true;
  const int best = Engine::PlayerPrefs::GetInt("best_score", 0);
  OnScore(best);
  ReportToBoard(GPGSIds::leaderboard_top_scorers, best);
  CheckKills();
  catchingUp = false;
}

void PlayGamesService::OnScore(int score) {
  // The size test comes first because it guards both array reads. From a count of 0, a score of
  // 2500 sends the steps for 100, 1000 and 2000 and stops at 3000 with the count at 3. A refused
  // Unlock also ends the loop without counting the step, so it is tried again on the next call.
  while (scoreStepsSent < static_cast<int>(ScoreSteps.size()) && score >= ScoreSteps[scoreStepsSent] &&
         Unlock(ScoreAchievements[scoreStepsSent])) {
    ++scoreStepsSent;
  }
}

void PlayGamesService::CheckKills() {
  const int kills = TotalKills();
  while (killStepsSent < static_cast<int>(KillSteps.size()) && kills >= KillSteps[killStepsSent] &&
         Unlock(KillAchievements[killStepsSent])) {
    ++killStepsSent;
  }
}

void PlayGamesService::OnPlayerKill() {
  const int kills = TotalKills();
  // Kills are stored even while signed out, which is what lets CatchUp unlock their steps later.
  // The total stops at INT_MAX because adding one more would overflow.
  if (kills < INT_MAX) Engine::PlayerPrefs::SetInt("total_kills", kills + 1);
  CheckKills();
}

bool PlayGamesService::Unlock(const char* id) {
  // False tells the ladder loops that the step was not sent and must not be counted.
  if (!signedIn || !service || id == nullptr || *id == '\0') return false;
  service->UnlockAchievement(id);
  if (!catchingUp) FirebaseService::LogEvent("unlock_achievement", {FirebaseService::Text("achievement_id", id)});
  return true;
}

void PlayGamesService::ReportToBoard(const char* id, int value) {
  if (value <= 0 || !signedIn || !service) return;
  service->SubmitScore(id, value);
}

void PlayGamesService::ReportMatch(int score, int kills) {
  ReportToBoard(GPGSIds::leaderboard_top_scorers, score);
  ReportToBoard(GPGSIds::leaderboard_top_killers, kills);
}

void PlayGamesService::ShowHighScores(OnUnavailable onUnavailable) {
  WithSignIn(
      [] {
        LogOpen("high_scores", "opened");
        if (service) service->ShowLeaderboards();
      },
      std::move(onUnavailable));
}

void PlayGamesService::ShowAchievements(OnUnavailable onUnavailable) {
  WithSignIn(
      [] {
        LogOpen("achievements", "opened");
        if (service) service->ShowAchievements();
      },
      std::move(onUnavailable));
}

void PlayGamesService::WithSignIn(std::function<void()> action, OnUnavailable onUnavailable) {
  // Holds onUnavailable by reference, so it may be used only before that callback is moved into
  // the sign-in lambda below.
  const auto unavailable = [&onUnavailable](const std::string& message) {
    if (onUnavailable) onUnavailable(message);
  };
  if (!IsAvailable()) {
    unavailable(RunsOnPhone ? "Play Games is not set up yet" : "Play Games works on Android devices");
    return;
  }
  // Does nothing if loading already started the service; otherwise activates it before its dialog
  // or screens are needed.
  Start();
  // Comes before both paths below, since the screen and the sign-in dialog can each take the app
  // to the background.
  if (AppLeavesForService) AppLeavesForService();
  if (signedIn) {
    action();
    return;
  }
  service->SignIn(true, [action = std::move(action), onUnavailable = std::move(onUnavailable)](Platform::SignInStatus status) {
    // The queued job holds its own copies of both callbacks, because it may run after the service
    // has dropped the outer lambda.
    Engine::MainThreadQueue::Post([status, action, onUnavailable] {
      // Must run first: it sets the signedIn tested next, and catches up before the requested
      // screen opens.
      OnSignIn(status);
      if (signedIn) {
        action();
      } else if (onUnavailable) {
        onUnavailable("Sign in to Google Play Games to see this");
      }
    });
  });
}

void PlayGamesService::ResetForTests() {
  service = nullptr;
  RunsOnPhone = true;
  AppLeavesForService = nullptr;
  started = signedIn = catchingUp = false;
  scoreStepsSent = killStepsSent = 0;
}

}  // namespace Services
