#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace Platform {
class GameServices;
enum class SignInStatus;
}  // namespace Platform

namespace Services {

// The game's door to the platform's game service: silent sign-in during loading, ten achievements
// on two ladders (score in one life, kills over all matches), two leaderboards, and the service's
// own leaderboard and achievement screens. Everything is best effort: without a configured service
// or a signed-in player every call does nothing and the game plays on. After each successful
// sign-in it catches up on what was reached while signed out. Called on the main thread; sign-in
// answers arrive on the service's thread and are handed to the main thread.
class PlayGamesService {
 public:
  using OnUnavailable = std::function<void(const std::string& message)>;

  static constexpr std::array<int, 5> ScoreSteps{100, 1000, 2000, 3000, 5000};
  static constexpr std::array<int, 5> KillSteps{1, 5, 10, 25, 50};
  static const std::array<const char*, 5> ScoreAchievements;
  static const std::array<const char*, 5> KillAchievements;

  PlayGamesService() = delete;

  // The platform's game service; null (the default) means none.
  static void SetSdk(std::shared_ptr<Platform::GameServices> sdk);
  // Whether the game runs on a phone, where the service could exist at all.
  static inline bool RunsOnPhone = true;
  // Called when the service's screens or its sign-in dialog are about to take the app to the
  // background (the adverts keep their app-open advert back then).
  static inline std::function<void()> AppLeavesForService;

  static bool IsAvailable();
  static bool IsSignedIn() { return signedIn; }
  static int TotalKills();

  // Once per process, when available: activates the service and starts the silent sign-in.
  static void Start();
  static void OnScore(int score);
  static void OnPlayerKill();
  static void ReportMatch(int score, int kills);
  static void ShowHighScores(OnUnavailable onUnavailable);
  static void ShowAchievements(OnUnavailable onUnavailable);

  // Back to the start of a process (tests).
  static void ResetForTests();

 private:
  static void OnSignIn(Platform::SignInStatus status);
  static void CatchUp();
  static void CheckKills();
  static bool Unlock(const char* id);
  static void ReportToBoard(const char* id, int value);
  static void WithSignIn(std::function<void()> action, OnUnavailable onUnavailable);

  static inline bool started = false;
  static inline bool signedIn = false;
  static inline int scoreStepsSent = 0;
  static inline int killStepsSent = 0;
  static inline bool catchingUp = false;
};

}  // namespace Services
