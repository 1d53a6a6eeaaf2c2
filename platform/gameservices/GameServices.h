#pragma once

#include <functional>
#include <string>

namespace Platform {

enum class SignInStatus { Success, Canceled, InternalError, NotConfigured };

// The platform's game service: sign-in, achievements, leaderboards and the service's own screens.
// Requests return at once; their answers arrive later on the service's own thread.
class GameServices {
 public:
  virtual ~GameServices() = default;

  // Empty when the game is not set up with the service.
  virtual std::string ApplicationId() const = 0;
  virtual void Activate() = 0;
  // Silent sign-in uses an account signed in before; interactive sign-in asks the player.
  virtual void SignIn(bool interactive, std::function<void(SignInStatus)> done) = 0;
  // The service ignores repeated unlocks; both fail while nobody is signed in.
  virtual void UnlockAchievement(const std::string& id, std::function<void(bool ok)> done = {}) = 0;
  virtual void SubmitScore(const std::string& leaderboardId, long long score, std::function<void(bool ok)> done = {}) = 0;
  // Open the service's screens over the game; safe from any thread.
  virtual void ShowAchievements() = 0;
  virtual void ShowLeaderboards() = 0;
};

}  // namespace Platform
