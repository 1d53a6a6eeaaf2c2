#pragma once

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/gameservices/GameServices.h"

// A game service whose sign-in answers the test decides. Answers come on a thread of their own,
// as the real service's do; what the game asked for is recorded.
class FakeGameServices : public Platform::GameServices {
 public:
  std::string Id = "glimbio-test";
  Platform::SignInStatus SilentAnswer = Platform::SignInStatus::Success;
  Platform::SignInStatus InteractiveAnswer = Platform::SignInStatus::Success;

  int Activations = 0;
  int SilentSignIns = 0;
  int InteractiveSignIns = 0;
  int AchievementScreens = 0;
  int LeaderboardScreens = 0;
  std::vector<std::string> Unlocks;
  std::vector<std::pair<std::string, long long>> Scores;

  std::string ApplicationId() const override { return Id; }
  void Activate() override { ++Activations; }
  void SignIn(bool interactive, std::function<void(Platform::SignInStatus)> done) override {
    ++(interactive ? InteractiveSignIns : SilentSignIns);
    const Platform::SignInStatus answer = interactive ? InteractiveAnswer : SilentAnswer;
    std::thread([&done, answer] { done(answer); }).join();
  }
  void UnlockAchievement(const std::string& id, std::function<void(bool)>) override { Unlocks.push_back(id); }
  void SubmitScore(const std::string& board, long long score, std::function<void(bool)>) override { Scores.emplace_back(board, score); }
  void ShowAchievements() override { ++AchievementScreens; }
  void ShowLeaderboards() override { ++LeaderboardScreens; }
};
