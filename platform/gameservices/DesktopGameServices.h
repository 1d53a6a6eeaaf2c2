#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/gameservices/GameServices.h"
#include "platform/storage/JsonFile.h"

namespace Platform {

// What the game is set up with at the service: its achievements and leaderboards with the names
// and descriptions the service's screens show.
struct GameServicesCatalog {
  struct Achievement {
    std::string Id;
    std::string Name;
    std::string Description;
  };
  struct Leaderboard {
    std::string Id;
    std::string Name;
  };
  std::vector<Achievement> Achievements;
  std::vector<Leaderboard> Leaderboards;
};

// How the desktop service behaves: `--game-services ok|unavailable|signed-out|fail-sign-in|cancel-sign-in`.
struct DesktopGameServicesConfig {
  std::string ApplicationId = "glimbio-desktop";  // empty: the game is not set up with the service
  bool SignedOut = false;          // no account signed in before: silent sign-in fails
  bool FailSignIn = false;         // every sign-in fails with an internal error
  bool CancelInteractive = false;  // the player cancels the interactive sign-in
  std::chrono::milliseconds Latency{250};

  static std::optional<DesktopGameServicesConfig> Parse(std::string_view mode);
};

// A leaderboard as the service shows it: its best entries and where the player stands.
struct LeaderboardView {
  struct Entry {
    int Rank = 0;
    std::string Player;
    long long Score = 0;
    bool IsPlayer = false;
  };
  std::string Name;
  std::vector<Entry> Top;
  int PlayerRank = 0;  // 0: the player has no score here
  long long PlayerBest = 0;
};

struct AchievementView {
  std::string Name;
  std::string Description;
  std::optional<std::chrono::system_clock::time_point> UnlockedAt;
};

// The desktop's game service: a local player profile in "game_services.json" in the data folder
// (signed in or out, unlocked achievements with their dates, best submitted scores), kept by the
// service's own thread, which answers every request after a short latency. The service's screens
// (`GameServicesScreens`) draw what `Achievements` and `Leaderboards` return. The other players on
// the leaderboards are the service's fixed sample, so the player's rank means something offline.
class DesktopGameServices : public GameServices {
 public:
  enum class Screen { None, Achievements, Leaderboards };

  DesktopGameServices(std::filesystem::path profileFile, GameServicesCatalog catalog, DesktopGameServicesConfig config = {});
  ~DesktopGameServices() override;

  std::string ApplicationId() const override { return config.ApplicationId; }
  void Activate() override;
  void SignIn(bool interactive, std::function<void(SignInStatus)> done) override;
  void UnlockAchievement(const std::string& id, std::function<void(bool ok)> done = {}) override;
  void SubmitScore(const std::string& leaderboardId, long long score, std::function<void(bool ok)> done = {}) override;
  void ShowAchievements() override { requested = Screen::Achievements; }
  void ShowLeaderboards() override { requested = Screen::Leaderboards; }

  // The screen asked for since the last call (the screens' component takes it on the main thread).
  Screen TakeScreenRequest() { return requested.exchange(Screen::None); }
  std::vector<AchievementView> Achievements() const;
  std::vector<LeaderboardView> Leaderboards(std::size_t topCount = 8) const;
  bool IsSignedIn() const;
  // Waits until every request made so far is answered and saved (tests, the end of the process).
  void Flush();

 private:
  struct Task {
    std::chrono::steady_clock::time_point due;
    std::function<void()> work;
  };
  struct Best {
    long long Score = 0;
    long long Time = 0;
  };

  void Enqueue(std::function<void()> work);
  void Run();
  void LoadProfile();
  void SaveProfile();

  JsonFile file;
  const GameServicesCatalog catalog;
  const DesktopGameServicesConfig config;
  std::atomic<Screen> requested{Screen::None};

  mutable std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<Task> tasks;
  bool busy = false;
  bool stopping = false;
  bool signedIn = false;      // the service's session
  bool knownAccount = true;   // an account signed in before (the profile's "signed_in")
  std::map<std::string, long long> unlocked;  // id -> unix seconds
  std::map<std::string, Best> best;          // leaderboard id -> best score
  std::thread worker;
};

}  // namespace Platform
