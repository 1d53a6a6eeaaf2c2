#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ArenaFixture.h"
#include "Gameplay/ArenaBounds.h"
#include "Core/ArenaLife.h"
#include "Gameplay/ArenaTuning.h"
#include "Core/BotNameRegistry.h"
#include "Core/GameFlowController.h"
#include "Core/MatchDirector.h"
#include "RemoteConfigFixture.h"
#include "Services/FirebaseService.h"
#include "Gameplay/AI/BehaviourPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

// How a snake left the arena, as seen when its object was destroyed.
struct Departure {
  int Id = -1;
  float Time = 0.0f;
  std::string Name;
  bool Died = false;
  bool Killed = false;        // it had a killer
  bool OutsideArena = false;  // its head was beyond a wall
  bool NearView = false;      // its Near box met the view box
};

// Rides on a snake's object and reports the snake's state when the object is destroyed.
class DepartureWitness : public Engine::Component {
 public:
  void OnDestroy() override {
    if (!log) return;
    const Gameplay::SnakeActor& s = *snake;
    log->push_back({s.Id, Engine::Time::GameTime(), s.DisplayName, s.IsDead, s.KilledBy != nullptr,
                    !Gameplay::ArenaBounds::Contains(s.HeadPosition, 0.0f), director->IsOnScreen(&s)});
  }

  Gameplay::SnakeActor* snake = nullptr;
  const Core::MatchDirector* director = nullptr;
  std::vector<Departure>* log = nullptr;
};

// The main scene with its bot population and a fake remote configuration. Remote values set before
// the first frame reach the population start-up; the arena tuning switches are read afresh in every
// test. Feed lines are captured in `Lines`.
class LivingArenaFixture : public ArenaFixture {
 protected:
  struct FeedLine {
    std::string Text;
    std::string Hex;
  };

  LivingArenaFixture() {
    Services::FirebaseService::SetRemoteSource(Remote);
    Gameplay::ArenaTuning::ResetForTests();
    Core::BotNameRegistry::Seed(11);
    life = director->Life();
    life->feed = [this](const std::string& text, std::string_view hex) { Lines.push_back({text, std::string(hex)}); };
  }

  ~LivingArenaFixture() override {
    // The witnesses write into this fixture, so the scene goes first.
    runtime.reset();
    Services::FirebaseService::SetRemoteSource(nullptr);
    Gameplay::ArenaTuning::ResetForTests();
  }

  // Starts the scene with `bots` bots in both modes.
  void Populate(int bots) {
    director->Tunables.OnlineBotCount = director->Tunables.OfflineBotCount = bots;
    Frames(1);
  }

  // What the flow controller does when a match starts: the mode's bot count, the player at a free
  // spot, the living arena, the seeded top snakes.
  Gameplay::SnakeActor* StartMatch(bool online, int startScore = 0) {
    Core::GameFlowController::SetState(Core::GameState::Playing);
    director->NamePlatesAllowed = online;
    director->SetBotCountForMode(online);
    director->SpawnPlayer("Player", startScore, false);
    life->OnMatchStart(online);
    director->SeedTopSnakes(startScore);
    return director->Arena.Player;
  }

  // Takes the player's snake out of the arena while the match state stays Playing, so the arena
  // can be watched for long stretches without the player dying in it.
  void SetPlayerAside() {
    Gameplay::SnakeActor* player = director->Arena.Player;
    director->Arena.Player = nullptr;
    std::erase(director->Arena.Snakes, player);
    for (Gameplay::SnakeActor* other : director->Arena.Snakes) other->Behaviours().Forget(*player);
    runtime->GetScene().Destroy(&player->GetGameObject());
  }

  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  // Moves the game clock on without running a frame, in steps the engine accepts.
  static void Clock(float seconds) {
    Engine::Time::SetTimeScale(1);
    for (; seconds > 0.0f; seconds -= 0.25f) Engine::Time::Advance(std::min(seconds, 0.25f));
  }

  // Puts a witness on every snake that has none yet, so its departure lands in `Departures`.
  void Watch() {
    for (Gameplay::SnakeActor* snake : director->Arena.Snakes) {
      if (snake->GetGameObject().GetComponent<DepartureWitness>()) continue;
      auto* witness = snake->GetGameObject().AddComponent<DepartureWitness>();
      witness->snake = snake;
      witness->director = director;
      witness->log = &Departures;
    }
  }

  // Bots that died within the last `deathWindow` seconds or left within the last `leaveWindow`:
  // the most the population may be short of its target while their replacements are on the way.
  int RecentlyGone(float deathWindow, float leaveWindow) const {
    const float now = Engine::Time::GameTime();
    int gone = 0;
    for (auto it = Departures.rbegin(); it != Departures.rend() && now - it->Time <= leaveWindow; ++it) {
      if (now - it->Time <= (it->Died ? deathWindow : leaveWindow)) ++gone;
    }
    return gone;
  }

  // Runs frames with every snake watched.
  void WatchedSeconds(float seconds, const std::function<void()>& afterFrame = {}) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      Watch();
      Frames(1);
      if (afterFrame) afterFrame();
    }
  }

  bool HasLine(const std::string& text) const {
    for (const FeedLine& line : Lines) {
      if (line.Text == text) return true;
    }
    return false;
  }

  std::vector<Gameplay::SnakeActor*> Bots() const {
    std::vector<Gameplay::SnakeActor*> bots;
    for (Gameplay::SnakeActor* snake : director->Arena.Snakes) {
      if (!snake->IsPlayer) bots.push_back(snake);
    }
    return bots;
  }

  const std::shared_ptr<FakeRemoteSource> Remote = std::make_shared<FakeRemoteSource>();
  Core::ArenaLife* life = nullptr;
  std::vector<FeedLine> Lines;
  std::vector<Departure> Departures;
};
