// The half of the match director that decides who is in the arena: how many bots, where and with
// which score, skill, name and skin they appear, which may leave, and how big snakes are seeded.

#include <algorithm>
#include <cmath>

#include "Gameplay/ArenaBounds.h"
#include "Core/BotNameRegistry.h"
#include "Core/GameFlowController.h"
#include "Core/MatchDirector.h"
#include "Core/PlayerSkillRating.h"
#include "Customization/SkinCatalog.h"
#include "Gameplay/AI/BehaviourPool.h"
#include "Gameplay/AI/BotBrain.h"
#include "Gameplay/AI/BotProfile.h"
#include "Gameplay/SnakeActor.h"
#include "Gameplay/SnakeHead.h"
#include "Services/FirebaseService.h"
#include "Settings/Precedence.h"
#include "UI/SkinSelectionScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Saturating.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"

namespace Core {
namespace {

using Engine::Mathf;
using Engine::Random;
using Gameplay::SnakeActor;
using Gameplay::AI::BotSkill;

// Game-time seconds a bot must have spent in the arena before PickBotThatCanLeave may choose it;
// MakeRival passes 0 instead.
constexpr float MinimumSecondsBeforeLeaving = 40.0f;

// The list must not be empty; callers test that first.
int PickFrom(const std::vector<int>& list) { return list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))]; }

// One draw is held against the running sum of the shares. With Beginner 0.5 and Average 0.3, a
// draw of 0.6 gives Average and 0.85 gives Pro, which takes whatever the other two leave.
BotSkill DrawSkill() {
  const auto mix = PlayerSkillRating::BotMix();
  const float v = Random::Value();
  if (v < mix.Beginner) return BotSkill::Beginner;
  if (v < mix.Beginner + mix.Average) return BotSkill::Average;
  return BotSkill::Pro;
}

}  // namespace

// The deck is shuffled before SetBotCount, because every bot spawned there is dealt a name from
// it.
void MatchDirector::StartPopulation() {
  BotNameRegistry::Reshuffle();
  // The remote counts are laid over the built-in ones; there is no stored bot count.
  const std::vector<int> remote =
      Services::FirebaseService::GetInts(Services::FirebaseService::KeyBotCount, {Tunables.OnlineBotCount, Tunables.OfflineBotCount});
  // Index 0 is the online count and index 1 the normal one. Clamping comes after resolving, so a
  // count from any source ends up within 0 to MaxBots.
  onlineBotCount = std::clamp(Settings::Resolve<int>(Tunables.BotCountFlag, remote[0], std::nullopt, Tunables.OnlineBotCount), 0, MaxBots);
  offlineBotCount = std::clamp(Settings::Resolve<int>(Tunables.BotCountFlag, remote[1], std::nullopt, Tunables.OfflineBotCount), 0, MaxBots);
  SetBotCount(offlineBotCount);
}

void MatchDirector::SetBotCountForMode(bool online) { SetBotCount(online ? onlineBotCount : offlineBotCount); }

// Moves the population to the new target in either direction: it spawns up to it, then trims down
// to it. Bots added here get a score spread up to the cap, not the small one of a joining bot.
void MatchDirector::SetBotCount(int count) {
  targetBotCount = std::clamp(count, 0, MaxBots);
  // One place beyond the bots is kept for the player's snake, so filling the arena up to the
  // target does not reallocate the list.
  if (Arena.Snakes.capacity() < static_cast<std::size_t>(targetBotCount) + 1) Arena.Snakes.reserve(static_cast<std::size_t>(targetBotCount) + 1);
  while (BotCount() < targetBotCount) {
    // Without a snake template nothing can spawn; give up rather than spin.
    if (!SpawnBot(false)) break;
  }
  TrimBots(targetBotCount);
}

void MatchDirector::TrimBots(int keep) {
  // First the bots nobody would miss: off screen and not the rival; then any bot if still too many.
  for (int sweep = 0; sweep < 2 && BotCount() > keep; ++sweep) {
    // Walking from the back keeps the indices still to be visited valid while snakes are taken
    // out.
    for (int i = static_cast<int>(Arena.Snakes.size()) - 1; i >= 0 && BotCount() > keep; --i) {
      SnakeActor& snake = *Arena.Snakes[static_cast<std::size_t>(i)];
      if (snake.IsPlayer || snake.IsDead) continue;
      if (sweep == 0 && (IsOnScreen(&snake) || (snake.Brain && snake.Brain->IsRival))) continue;
      ReleaseSnake(snake);
      RemoveFromArena(static_cast<std::size_t>(i));
    }
  }
}

// A negative cap means none was rolled yet. The cap then stays, but follows a strong player: at a
// score of 6000, a cap of 4000 rises to 5900.
void MatchDirector::RollScoreCap() {
  if (botScoreCap < 0) botScoreCap = Random::Range(3500, 7000);
  const int current = GameFlowController::CurrentScore();
  if (botScoreCap < current - 100) botScoreCap = current - 100;
  // While the player is small, every newcomer's cap is fresh.
  if (current < 500) botScoreCap = Random::Range(3500, 7000);
}

// The exponent bends an even draw: above 1 it favours low scores, below 1 high ones. With a cap of
// 5010 and a draw of 0.5, a Beginner starts at 1659, an Average at 2263 and a Pro at 2783.
// RollScoreCap must have run first, or the cap may still be -1.
int MatchDirector::InitialBotScore(BotSkill skill) {
  const float exponent = skill == BotSkill::Beginner ? 1.6f : (skill == BotSkill::Average ? 1.15f : 0.85f);
  const float u = Random::Value();
  return 10 + static_cast<int>(std::floor(std::pow(u, exponent) * static_cast<float>(botScoreCap - 10)));
}

// Returns null when no snake can be cloned, which SetBotCount uses to end its loop; the name dealt
// by then is not put back in the deck.
SnakeActor* MatchDirector::SpawnBot(bool joining) {
  RollScoreCap();
  const BotNameRegistry::Identity identity = BotNameRegistry::NextIdentity(&CollectNamesInUse());
  const BotSkill skill = DrawSkill();
  const Gameplay::AI::BotProfile profile = Gameplay::AI::BotProfile::Create(skill);
  SnakeActor* snake = CloneSnake();
  if (!snake) return nullptr;
  snake->HeadPosition = FindOffscreenSpawnPoint();
  snake->Score = joining ? Random::Range(10, 60) : InitialBotScore(skill);
  // Heading and target are equal, so the bot starts without a turn pending.
  snake->Heading = snake->TargetHeading = static_cast<float>(Random::Range(0, 360));
  snake->SetDisplayName(identity.Name);
  if (snake->NamePlate) snake->NamePlate->SetEnabled(namePlatesShown);
  snake->Initialize();
  snake->GetGameObject().SetActive(true);
  // The brain has to exist before ApplyNamePlate, which reads the level from its profile.
  snake->Brain = std::make_unique<Gameplay::AI::BotBrain>(*snake, profile);
  snake->SpawnTime = Engine::Time::GameTime();
  ApplyIdentitySkin(*snake, identity.Country, skill);
  ApplyNamePlate(*snake);
  AddSnake(snake);
  return snake;
}

SnakeActor* MatchDirector::SpawnJoiningBot() { return SpawnBot(true); }

// Refills and returns one shared member set, so the next call overwrites what an earlier caller
// still refers to. The player's and dead snakes' names count as used too.
const std::unordered_set<std::string>& MatchDirector::CollectNamesInUse() {
  namesInUse.clear();
  for (const SnakeActor* snake : Arena.Snakes) namesInUse.insert(snake->DisplayName);
  return namesInUse;
}

// Old names stay in the set during the loop, so no bot receives a name that another one wore when
// the renaming began.
void MatchDirector::AssignFreshBotNames(const std::string& playerName) {
  BotNameRegistry::Reshuffle();
  CollectNamesInUse();
  namesInUse.insert(playerName);
  for (SnakeActor* snake : Arena.Snakes) {
    if (snake->IsPlayer) continue;
    RefreshIdentity(*snake);
    namesInUse.insert(snake->DisplayName);
  }
  InvalidateLeaderboard();
}

// Reads namesInUse as it stands, so the caller must fill it first and add the new name afterwards.
// Score and position are kept; the rival mark goes with the old brain.
void MatchDirector::RefreshIdentity(SnakeActor& snake) {
  const BotNameRegistry::Identity identity = BotNameRegistry::NextIdentity(&namesInUse);
  const BotSkill skill = DrawSkill();
  const Gameplay::AI::BotProfile profile = Gameplay::AI::BotProfile::Create(skill);
  snake.SetDisplayName(identity.Name);
  snake.Brain = std::make_unique<Gameplay::AI::BotBrain>(snake, profile);
  // Restarts the waiting time that PickUnseenOrdinaryBot checks.
  snake.SpawnTime = Engine::Time::GameTime();
  ApplyIdentitySkin(snake, identity.Country, skill);
  ApplyNamePlate(snake);
}

// Sorts catalog indices into lists once, on first use. Plain and fancy skins also go into
// otherSkins; flag skins do not.
void MatchDirector::BuildSkinLists() {
  if (skinListsBuilt) return;
  skinListsBuilt = true;
  const auto& skins = Customization::SkinCatalog::Skins();
  for (int i = 0; i < static_cast<int>(skins.size()); ++i) {
    const auto& skin = skins[static_cast<std::size_t>(i)];
    if (skin.Flag) {
      // If two skins share a flag, the later one is found by country, while flagSkins holds both.
      flagSkinByCountry[*skin.Flag] = i;
      flagSkins.push_back(i);
      continue;
    }
    otherSkins.push_back(i);
    (skin.Body > 0 || skin.Antenna > 0 ? fancySkins : plainSkins).push_back(i);
  }
}

// An index of -1 means undecided, and each step runs only if the earlier ones chose nothing. A bot
// with a known country gets its flag 55% of the time; otherwise skill may pick a plain or fancy
// skin, and the general draw settles the rest.
void MatchDirector::ApplyIdentitySkin(SnakeActor& snake, const std::optional<std::string>& country, BotSkill skill) {
  BuildSkinLists();
  int index = -1;
  if (country) {
    const auto flag = flagSkinByCountry.find(*country);
    if (flag != flagSkinByCountry.end() && Random::Value() < 0.55f) index = flag->second;
  }
  if (index < 0 && skill == BotSkill::Beginner && Random::Value() < 0.6f && !plainSkins.empty()) index = PickFrom(plainSkins);
  if (index < 0 && skill == BotSkill::Pro && Random::Value() < 0.5f && !fancySkins.empty()) index = PickFrom(fancySkins);
  if (index < 0) {
    const float flagChance = skinSelection ? skinSelection->botFlagChance : 0.25f;
    if (Random::Value() < flagChance && !flagSkins.empty()) {
      index = PickFrom(flagSkins);
    } else if (!otherSkins.empty()) {
      index = PickFrom(otherSkins);
    } else {
      index = Random::Range(0, Customization::SkinCatalog::Count());
    }
  }
  Customization::SkinCatalog::ApplyTo(snake, index, Arena);
}

// The suffix goes only on the plate, so DisplayName stays bare for name comparisons. A rival shows
// its mark in place of a level.
void MatchDirector::ApplyNamePlate(SnakeActor& snake) const {
  if (!snake.NamePlate) return;
  std::string text = snake.DisplayName;
  if (snake.Brain && snake.Brain->IsRival) {
    text += " <color=#FF8A65>(rival)</color>";
  } else if (snake.Brain && snake.Brain->Profile.Level > 0) {
    text += " <size=20><color=#FFFFFFB0>Lv" + std::to_string(snake.Brain->Profile.Level) + "</color></size>";
  }
  snake.NamePlate->SetText(std::move(text));
}

// Only strictly higher scores count, so ties share a place. Among 900, 700, 700 and 500 with rank
// 3, both 700s pass and 500 fails.
bool MatchDirector::IsTopSnake(const SnakeActor* snake, int rank) const {
  if (!snake) return false;
  int higher = 0;
  for (const SnakeActor* other : Arena.Snakes) {
    if (other->Score > snake->Score && ++higher >= rank) return false;
  }
  return higher < rank;
}

SnakeActor* MatchDirector::PickBotThatCanLeave() const { return PickUnseenOrdinaryBot(MinimumSecondsBeforeLeaving); }

// The search wraps round once: with five snakes and start 3 it visits 3, 4, 0, 1, 2. The random
// start keeps the choice from always favouring the front of the list.
SnakeActor* MatchDirector::PickUnseenOrdinaryBot(float minimumSeconds) const {
  const int n = static_cast<int>(Arena.Snakes.size());
  const int start = n < 2 ? 0 : Random::Range(0, n);
  const float now = Engine::Time::GameTime();
  for (int step = 0; step < n; ++step) {
    SnakeActor* snake = Arena.Snakes[static_cast<std::size_t>((start + step) % n)];
    if (snake->IsPlayer || snake->IsDead || !snake->Brain || snake->Brain->IsRival) continue;
    if (IsOnScreen(snake) || IsTopSnake(snake, 3)) continue;
    if (now - snake->SpawnTime < minimumSeconds) continue;
    return snake;
  }
  return nullptr;
}

// The snake is read before it is looked up, so the pointer must still be valid; one no longer in
// the arena is ignored.
void MatchDirector::RemoveBot(SnakeActor* snake) {
  if (!snake || snake->IsPlayer) return;
  const auto found = std::find(Arena.Snakes.begin(), Arena.Snakes.end(), snake);
  if (found == Arena.Snakes.end()) return;
  ReleaseSnake(*snake);
  RemoveFromArena(static_cast<std::size_t>(found - Arena.Snakes.begin()));
}

// Converts an existing bot, so the population count stays the same. Returns null if the name is
// already in the arena or no bot qualifies; a skin index outside the catalog leaves the bot's skin
// as it is.
SnakeActor* MatchDirector::MakeRival(const std::string& name, int skinIndex) {
  if (CollectNamesInUse().contains(name)) return nullptr;
  // A new match has just given every bot a fresh identity and spawn time, so the rival cannot wait
  // for a bot old enough to leave: any unseen ordinary bot outside the top three may take over.
  SnakeActor* bot = PickUnseenOrdinaryBot(0.0f);
  if (!bot) return nullptr;
  Gameplay::AI::BotProfile profile = Gameplay::AI::BotProfile::Create(BotSkill::Pro);
  profile.Style = Gameplay::AI::BotStyle::Hunter;
  bot->SetDisplayName(name);
  bot->Brain = std::make_unique<Gameplay::AI::BotBrain>(*bot, profile);
  bot->Brain->IsRival = true;
  if (skinIndex >= 0 && skinIndex < Customization::SkinCatalog::Count()) Customization::SkinCatalog::ApplyTo(*bot, skinIndex, Arena);
  // The size is recalculated because the score was written directly.
  if (bot->Score < 300) {
    bot->Score = Random::Range(300, 900);
    bot->RecalculateSize();
  }
  ApplyNamePlate(*bot);
  InvalidateLeaderboard();
  return bot;
}

void MatchDirector::SeedTopSnakes(int playerStart) {
  // A start of 1000 gives a floor of 1450; a start of 0 gives 150, raised to 300. The saturating
  // add keeps a huge start score from overflowing.
  const int floorScore = std::max(Engine::Saturating::Add(Mathf::RoundToInt(static_cast<float>(playerStart) * 1.3f), 150), 300);
  const int roll = Random::Range(3500, 7000);
  const float k = Random::Range(3.0f, 5.0f);
  const int cap = std::max(Mathf::RoundToInt(k * static_cast<float>(playerStart)), roll);
  // The shared cap is only ever raised here, so later spawns can reach the same heights.
  botScoreCap = std::max(cap, botScoreCap);
  const int wanted = Random::Range(6, 10);

  int highest = 0;
  int alreadyBig = 0;
  std::vector<SnakeActor*> candidates;
  for (SnakeActor* snake : Arena.Snakes) {
    if (snake->IsPlayer || snake->IsDead || !snake->Brain) continue;
    highest = std::max(highest, snake->Score);
    if (snake->Score >= floorScore) {
      ++alreadyBig;
    } else if (!IsOnScreen(snake)) {
      // Bots on screen are passed over, so none changes size in view.
      candidates.push_back(snake);
    }
  }
  // The biggest bots come first, so promotions go to those with the least to gain.
  std::stable_sort(candidates.begin(), candidates.end(), [](const SnakeActor* a, const SnakeActor* b) { return a->Score > b->Score; });
  const float span = static_cast<float>(cap - floorScore);
  // Bots already above the floor count towards the goal: with two of them and seven wanted, five
  // are promoted.
  for (std::size_t i = 0; i < candidates.size() && alreadyBig + static_cast<int>(i) < wanted; ++i) {
    // The first promotion goes near the cap when nobody is close to it yet.
    const float t = (i == 0 && static_cast<float>(cap) * 0.75f > static_cast<float>(highest))
                        ? 1.0f
                        : Mathf::Clamp01(std::pow(Random::Value(), 1.6f));
    // With floor 1450 and cap 5000, t = 0.33 gives about 2620, and a jitter of 0.95 brings it to
    // about 2490.
    SnakeActor& snake = *candidates[i];
    // The jitter below 1 must not drop a promoted bot under the floor it was promoted to reach.
    snake.Score = std::max(floorScore, Mathf::RoundToInt(Random::Range(0.92f, 1.0f) * (span * t + static_cast<float>(floorScore))));
    snake.RecalculateSize();
  }
  InvalidateLeaderboard();
}

}  // namespace Core
