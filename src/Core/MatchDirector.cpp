/*
 * Runs a continuous snake arena, advancing it one fixed sequence of steps per frame. The player
 * and then the bots move, collisions mark snakes dead, and a later pass turns the dead into
 * pellets and trails and takes them out. Bots may then start harvesting those trails, a third of
 * the snakes eat, and effects, leaderboard and score follow. The steps share the arena's snake
 * list and player pointer. The pointer goes null in the middle of a frame when the player dies, so
 * later steps test it again. A separate preview snake lives outside that list and is driven from
 * the menu pages.
 */
#include "Core/MatchDirector.h"

#include <algorithm>
#include <cmath>

#include "Gameplay/ArenaBounds.h"
#include "Core/ArenaLife.h"
#include "Core/GameFlowController.h"
#include "Settings/PlayerPrefsKeys.h"
#include "Gameplay/AI/BehaviourPool.h"
#include "Gameplay/AI/BotBrain.h"
#include "Gameplay/AntennaRenderer.h"
#include "Gameplay/BoostEffectRenderer.h"
#include "Gameplay/PelletField.h"
#include "Gameplay/SnakeActor.h"
#include "Gameplay/SnakeHead.h"
#include "Gameplay/SnakeSegmentPool.h"
#include "Gameplay/SnakeTemplate.h"
#include "UI/Controls/SwipeSteering.h"
#include "UI/LeaderboardPanel.h"
#include "UI/ThemeSelectionScreen.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"

namespace Core {
namespace {

using Engine::Mathf;
using Engine::Random;
using Engine::Time;
using Engine::Vector2;
using Engine::Vector3;
using Gameplay::SnakeActor;
using Settings::PlayerPrefsKeys;

// Added to both half extents in UpdateVisibleBounds, so the stored bounds reach 0.8 units past
// what the camera shows.
constexpr float ViewMargin = 0.8f;
constexpr float PreviewStageHalf = 10.2f;
// Must stay twice PreviewStageHalf, so that a wrap lands just inside the opposite edge: a head at
// x 210.3 moves to 189.9, with the stage spanning 189.8 to 210.2.
constexpr float PreviewStageSize = 20.4f;
// Far outside the arena, whose wall checks sit at 1.1 and 98.9. Because y is 0 here, the wrap
// tests compare y with the half size directly.
constexpr Vector2 PreviewStageCentre{200.0f, 0.0f};
// A squared distance, so the reach is 6 units.
constexpr float NoBrainHarvestRadiusSquared = 36.0f;

// Points exactly on the border count as outside. `widen` grows the box on all four sides: the
// collision test passes 0, the spawn search 1.3.
bool StrictlyInsidePadded(const SnakeActor& body, Vector2 p, float widen) {
  return p.x > body.PaddedMinX - widen && p.x < body.PaddedMaxX + widen && p.y > body.PaddedMinY - widen &&
         p.y < body.PaddedMaxY + widen;
}

void ShowNamePlate(SnakeActor& snake, bool visible) {
  if (snake.NamePlate) snake.NamePlate->SetEnabled(visible);
}

}  // namespace

MatchDirector::MatchDirector() = default;
MatchDirector::~MatchDirector() = default;

void MatchDirector::Awake() {
  MainCamera();
  life = GetGameObject().GetComponent<ArenaLife>();
  if (!life) life = GetGameObject().AddComponent<ArenaLife>();
  life->director = this;
  if (Arena.Snakes.capacity() < 75) Arena.Snakes.reserve(75);
  Engine::Application::SetTargetFrameRate(60);
  pelletBuffer.reserve(256);
  Arena.Trails.reserve(64);
  pendingDeathTrails.reserve(64);
  trailEnds.reserve(64);
  // A snake starts at most one harvest a frame, so the bots plus the player bound the list.
  harvestStarts.reserve(MaxBots + 1);
  // Trails live until harvested, so a quiet corner of the arena can hold dozens of them.
  spareTrails.reserve(64);
  for (int i = 0; i < 64; ++i) spareTrails.push_back(NewTrail());
}

// Bounds come first, because FindOffscreenSpawnPoint compares its points with them.
void MatchDirector::Start() {
  UpdateVisibleBounds();
  StartPopulation();
}

// Looks the camera up until one is found, then keeps that pointer. Callers must still handle null.
Engine::Camera* MatchDirector::MainCamera() {
  if (!mainCamera) mainCamera = GetScene().MainCamera();
  return mainCamera;
}

void MatchDirector::PlaceCamera(Vector3 position) {
  if (Engine::Camera* camera = MainCamera()) camera->GetTransform().SetPosition(position);
}

// The order matters. Bounds are taken after the player has moved and before the bots do, and
// trails are harvested after deaths, so a trail left this frame can attract bots at once.
void MatchDirector::Update() {
  BeginFrame();
  MovePlayerAndCamera();
  UpdateVisibleBounds();
  MoveBots();
  ResolveCollisions();
  ThinkOutput();
  HarvestTrails();
  Feed();
  DrawEffects();
  Report();
}

void MatchDirector::BeginFrame() {
  if (Gameplay::SnakeSegmentPool* pool = SegmentPool()) pool->BeginFrame();
  // Calling an empty std::function throws, hence the second test.
  if (GameFlowController::State() == GameState::Skins && ShowcaseTick) ShowcaseTick();
  RunPreviewStage();
  // The preview snake is not in this list, so RunPreviewStage releases its segments itself.
  for (SnakeActor* snake : Arena.Snakes) snake->ReleaseSegments();
}

// CollisionPass just sets death flags and DeathPass does the removing, so the snake indices held
// in the body grid stay valid for the whole collision pass.
void MatchDirector::ResolveCollisions() {
  if (Gameplay::SnakeSegmentPool* pool = SegmentPool()) pool->ApplyPositions();
  CollisionPass();
  DeathPass();
}

void MatchDirector::DrawEffects() {
  for (auto it = Arena.Snakes.rbegin(); it != Arena.Snakes.rend(); ++it) {
    if ((*it)->head) (*it)->head->AnimateConsumption();
  }
  DrawAntennas();
  DrawBoostEffects();
  // Asked every frame, so a change to NamePlatesAllowed shows without any further call.
  SetNamePlatesVisible(NamePlatesAllowed);
}

void MatchDirector::Report() {
  if (leaderboard) leaderboard->Refresh(Arena);
  // After a death the pointer is already null here; DeathPass has handed over the final score
  // itself.
  if (Arena.Player) GameFlowController::OnPlayerScore(Arena.Player->Score);
}

Gameplay::SnakeSegmentPool* MatchDirector::SegmentPool() const { return snakeTemplate ? snakeTemplate->SegmentPool : nullptr; }

void MatchDirector::InvalidateLeaderboard() {
  if (leaderboard) leaderboard->Invalidate();
}

// Without a heading the snake keeps its earlier target. Boost has to be asked for on each call:
// one intent without it ends the boost.
void MatchDirector::ApplySteering(SnakeActor& snake, const Gameplay::SteeringIntent& intent) {
  if (intent.HasHeading) snake.TargetHeading = intent.TargetHeading;
  if (intent.Boost) {
    snake.TryBoost();
  } else {
    snake.IsBoosting = false;
  }
}

void MatchDirector::RunPreviewStage() {
  if (!PreviewOnPage()) return;
  SnakeActor* preview = Arena.PreviewSnake;
  const GameState state = GameFlowController::State();
  if (state == GameState::Skins || state == GameState::Themes) {
    preview->ReleaseSegments();
    preview->Tick();
    preview->TurnRate = 300.0f;
    // Sways 14 degrees either side of heading 0, one cycle taking about 2.9 seconds. The snake
    // therefore keeps travelling right, which is why x needs a wrap at the right edge alone.
    preview->TargetHeading = 14.0f * std::sin(2.2f * Time::GameTime());
    ShowNamePlate(*preview, false);
    if (preview->HeadPosition.x > PreviewStageCentre.x + PreviewStageHalf) preview->Translate(-PreviewStageSize, 0.0f);
    if (std::fabs(preview->HeadPosition.y) > PreviewStageHalf)
      preview->Translate(0.0f, preview->HeadPosition.y > 0 ? -PreviewStageSize : PreviewStageSize);
    if (state == GameState::Skins) {
      Engine::Camera* camera = MainCamera();
      // Shrinks the offset on narrow views. With an orthographic size of 5 and an aspect of 0.85
      // the half width is 4.25, so reach is 0.5 and an offset of 2.2 becomes 1.1.
      const float reach = camera ? std::min(1.0f, camera->OrthographicSize * camera->Aspect() / 8.5f) : 1.0f;
      PlaceCamera({preview->HeadPosition.x - Tunables.PreviewHeadOffset * reach, preview->HeadPosition.y, -10.0f});
    } else {
      const Vector2 offset = UI::ThemeSelectionScreen::PreviewHeadOffset;
      PlaceCamera({preview->HeadPosition.x - offset.x, preview->HeadPosition.y - offset.y, -10.0f});
    }
  } else if (state == GameState::Settings) {
    preview->ReleaseSegments();
    preview->Tick();
    preview->TurnRate = 800.0f;
    ShowNamePlate(*preview, true);
    // Copying the name every frame would allocate for a long name.
    if (preview->DisplayName != previewSnakeName) preview->SetDisplayName(previewSnakeName);
    // A copy, so all four edge tests judge the position from before any wrap and one wrap cannot
    // trigger the opposite one.
    const Vector2 h = preview->HeadPosition;
    if (h.x > PreviewStageCentre.x + PreviewStageHalf) preview->Translate(-PreviewStageSize, 0.0f);
    if (h.x < PreviewStageCentre.x - PreviewStageHalf) preview->Translate(PreviewStageSize, 0.0f);
    if (h.y > PreviewStageHalf) preview->Translate(0.0f, -PreviewStageSize);
    if (h.y < -PreviewStageHalf) preview->Translate(0.0f, PreviewStageSize);
    // Reads the live position, not the copy, so the camera jumps together with a wrapped snake.
    PlaceCamera({preview->HeadPosition.x, preview->HeadPosition.y, -10.0f});
    // Steering takes effect on the next tick, as the player's does.
    ApplySteering(*preview, Arena.PreviewSteering);
  }
}

void MatchDirector::MovePlayerAndCamera() {
  SnakeActor* player = Arena.Player;
  // With no living player the camera is left alone, free for the preview pages to place.
  if (!player || player->IsDead) return;
  const float dt = Time::DeltaTime();
  ApplySteering(*player, Arena.PlayerSteering);
  // The reference moves only when an input is counted, so slow steering adds up: steps of 3
  // degrees count as one input at the third, when the difference reaches 9.
  if (std::fabs(Mathf::DeltaAngle(motionLastInput, player->TargetHeading)) > 8.0f) {
    motionInputs += 1;
    motionLastInput = player->TargetHeading;
  }
  // Taken before the tick, so the statistic sums degrees really turned, not degrees asked for.
  const float before = player->Heading;
  player->Tick();
  motionSeconds += dt;
  motionTurnDegrees += std::fabs(Mathf::DeltaAngle(before, player->Heading));
  if (player->IsBoosting) motionBoostSeconds += dt;

  const Vector3 headAt{player->HeadPosition.x, player->HeadPosition.y, -10.0f};
  if (cameraFollowBlend < 1.0f) {
    // Each frame covers a share of what remains: at 60 frames a second that is a tenth, giving
    // 0.1, 0.19, 0.271 and so on, settling after about 88 frames. The clamp stops a frame longer
    // than a sixth of a second from overshooting.
    cameraFollowBlend += (1.0f - cameraFollowBlend) * Mathf::Clamp01(6.0f * dt);
    // The glide approaches 1 geometrically; settle once the rest is invisible.
    if (1.0f - cameraFollowBlend < 0.0001f) cameraFollowBlend = 1.0f;
  }
  if (cameraFollowBlend < 1.0f) {
    Vector3 at = Vector3::Lerp(cameraFollowStart, headAt, cameraFollowBlend);
    at.z = cameraFollowBlend * -10.0f;
    PlaceCamera(at);
  } else {
    PlaceCamera(headAt);
  }
}

// The player is skipped because it has already ticked this frame. A bot without a behaviour is
// given a roaming one, which gets its first tick next frame.
void MatchDirector::MoveBots() {
  for (int i = static_cast<int>(Arena.Snakes.size()) - 1; i >= 0; --i) {
    SnakeActor* bot = Arena.Snakes[static_cast<std::size_t>(i)];
    if (bot == Arena.Player) continue;
    bot->Tick();
    if (bot->Brain) bot->Brain->BeginThink();
    if (bot->ActiveBehaviour) {
      bot->ActiveBehaviour->Tick();
    } else {
      bot->SetBehaviour(&bot->Behaviours().NewRoam());
    }
    if (bot->Brain) bot->Brain->AfterBehaviour();
  }
}

void MatchDirector::UpdateVisibleBounds() {
  Vector2 centre;
  Engine::Camera* camera = MainCamera();
  if (Arena.Player) {
    // Uses the head and not the camera, which may still be gliding towards a freshly spawned
    // player.
    centre = Arena.Player->HeadPosition;
  } else if (camera) {
    centre = camera->Position().XY();
  }
  const float orthographic = camera ? camera->OrthographicSize : 5.0f;
  const float aspect = camera ? camera->Aspect() : 1.0f;
  // The orthographic size is half the view's height, so the aspect scales the width alone: size 5
  // and aspect 2 give half extents of 10.8 by 5.8.
  const float halfWidth = orthographic * aspect + ViewMargin;
  const float halfHeight = orthographic + ViewMargin;
  SnakeActor::ViewMinX = centre.x - halfWidth;
  SnakeActor::ViewMinY = centre.y - halfHeight;
  SnakeActor::ViewMaxX = centre.x + halfWidth;
  SnakeActor::ViewMaxY = centre.y + halfHeight;
}

bool MatchDirector::IsOnScreen(const SnakeActor* snake) const { return snake && Gameplay::Arena::IsOnScreen(*snake); }

void MatchDirector::CollisionPass() {
  int skipA = -1;
  int skipB = -1;
  if (Arena.Player) {
    // How many samples behind the player's head bots may cross, fewer for a bigger snake: scale 1
    // gives 6, or 8 while boosting, and scale 2 gives 3 or 4. The -1 used without a player skips
    // nothing.
    skipA = static_cast<int>(6.0f / Arena.Player->Scale);
    skipB = static_cast<int>(8.0f / Arena.Player->Scale);
  }
  bodyGrid.Build(Arena.Snakes);
  for (int bi = static_cast<int>(Arena.Snakes.size()) - 1; bi >= 0; --bi) {
    SnakeActor& b = *Arena.Snakes[static_cast<std::size_t>(bi)];
    // A snake later in this walk may already have died in a head-on clash with an earlier one.
    if (b.IsDead) continue;
    b.botTurnedOnce = false;
    TestHeadAgainstBodies(b, skipA, skipB);
    // Runs after the body test, so near a wall its heading replaces the one chosen to avoid a
    // snake.
    if (!b.IsPlayer && !b.IsDead) TurnFromWalls(b);
  }
}

void MatchDirector::TestHeadAgainstBodies(SnakeActor& b, int skipA, int skipB) {
  const Vector2 head = b.HeadPosition;
  const bool isBot = !b.IsPlayer;
  // Only the snakes whose padded box can hold the head, newest first as the arena lists them.
  const std::vector<int>& near = bodyGrid.Near(head);
  for (auto ai = near.rbegin(); ai != near.rend(); ++ai) {
    SnakeActor& a = *Arena.Snakes[static_cast<std::size_t>(*ai)];
    // A snake is not tested against itself, so it can cross its own body.
    if (&a == &b || a.IsDead || !StrictlyInsidePadded(a, head, 0.0f)) continue;
    // Contact distance grows with both sizes: two snakes of scale 1 touch at 0.49 units, scales 1
    // and 2 at 0.735.
    const float r = 0.245f * (b.Scale + a.Scale);
    const float killSquared = r * r;
    // The margins are added to a squared distance. At scale 1 a bot reacts to another bot's body
    // within about 1.71 units, but to the player's within about 1.32.
    float dangerSquared = killSquared + (a.IsPlayer ? 1.5f : 2.7f) + (b.IsBoosting ? 0.5f : 0.0f);
    if (b.Brain) {
      // The lookahead is a plain distance, so it is added to the root and the sum squared again.
      const float reach = std::sqrt(dangerSquared) + b.Brain->DangerLookahead(b.IsBoosting);
      dangerSquared = reach * reach;
    }
    const int playerSkip = a.IsBoosting ? skipB : skipA;
    // Walks from tail to head and stops at the first sample in contact, so touching the body
    // counts before touching the head.
    for (int idx = a.BodyPathCount - 1; idx >= 0; --idx) {
      const Vector2 sample = a.BodyPath[static_cast<std::size_t>(idx)];
      const float g = Vector2::SqrDistance(head, sample);
      if (isBot) {
        // Bots pass through the first samples behind the player's head.
        if (a.IsPlayer && idx <= playerSkip) continue;
        if (g < dangerSquared && !b.botTurnedOnce) {
          // Set before MissesDanger is asked, so a bot that misses gets no second chance this
          // frame, whichever body comes next.
          b.botTurnedOnce = true;
          if (!b.Brain || !b.Brain->MissesDanger()) {
            // Aims at the sample's mirror image: a head at (10, 10) with a sample at (11, 10)
            // steers towards (9, 10).
            b.SteerTowards(head + (head - sample), 1.0f);
            if (b.Brain) {
              b.Brain->MarkUrgent();
              if (a.IsPlayer) {
                b.Brain->OnCutOffBy(&a);
                if (life) life->OnCutOff(b);
              }
            }
            if (b.ActiveBehaviour) b.ActiveBehaviour->OnAvoid(a);
          }
        }
      }
      if (g >= killSquared) continue;
      SnakeActor* credited;
      // From the third sample on it is a body hit, and the snake whose head is being tested dies.
      // The first two samples count as head against head.
      if (idx >= 2) {
        b.IsDead = true;
        b.KilledBy = &a;
        credited = &a;
      } else {
        // Whoever is heading more directly at the other dies. If b faces right with a's head 0.4
        // to its right, and a faces up, the values are 0.4 and 0, so b dies. A tie kills a.
        const float bApproach = Vector2::Dot(b.ForwardVector(), a.HeadPosition - b.HeadPosition);
        const float aApproach = Vector2::Dot(a.ForwardVector(), b.HeadPosition - a.HeadPosition);
        if (bApproach > aApproach) {
          b.IsDead = true;
          b.KilledBy = &a;
          credited = &a;
        } else {
          a.IsDead = true;
          a.KilledBy = &b;
          credited = &b;
        }
      }
      credited->RegisterKill();
      // Ends the walk along this body. If b survived the clash, it is still tested against the
      // remaining snakes.
      break;
    }
    if (b.IsDead) return;
  }
}

// Headings are in degrees, 0 pointing right and 90 up, so each wall draws a heading within 30
// degrees of straight back. In a corner both tests draw, and the vertical one wins because it
// comes last.
void MatchDirector::TurnFromWalls(SnakeActor& b) {
  const Vector2 h = b.HeadPosition;
  if (b.Brain && (h.x < 1.1f || h.y < 1.1f || h.x > 98.9f || h.y > 98.9f)) b.Brain->MarkUrgent();
  if (h.x > 98.9f) b.TargetHeading = Random::Range(150.0f, 210.0f);
  if (h.x < 1.1f) b.TargetHeading = Random::Range(-30.0f, 30.0f);
  if (h.y > 98.9f) b.TargetHeading = Random::Range(-120.0f, -60.0f);
  if (h.y < 1.1f) b.TargetHeading = Random::Range(60.0f, 120.0f);
}

void MatchDirector::DeathPass() {
  // Goes backwards because RemoveFromArena erases at the index, which shifts just the entries
  // already visited.
  for (int i = static_cast<int>(Arena.Snakes.size()) - 1; i >= 0; --i) {
    SnakeActor* victim = Arena.Snakes[static_cast<std::size_t>(i)];
    if (!victim->IsDead) continue;
    if (victim == Arena.Player) {
      // The killer may have died and left the list in this same pass. It can still be read, since
      // removed snakes are destroyed at the end of the frame.
      const SnakeActor* killer = victim->KilledBy;
      LastKillerStyle.clear();
      if (!killer) {
        LastDeathCause = "wall";
      } else if (killer->Brain) {
        LastDeathCause = "bot_" + std::string(Gameplay::AI::SkillName(killer->Brain->Profile.Skill));
        LastKillerStyle = Gameplay::AI::StyleName(killer->Brain->Profile.Style);
      } else {
        LastDeathCause = "other";
      }
    }
    if (life) life->OnSnakeDied(*victim);
    ReleaseSnake(*victim);
    Gameplay::PelletField::DropDeathPellets(*victim);
    // A victim out of view still drops its pellets, but leaves no trail for bots to harvest.
    if (Gameplay::Arena::IsOnScreen(*victim)) QueueDeathTrail(*victim);
    if (victim == Arena.Player) {
      if (swipeSteering) swipeSteering->HandlePlayerDeath();
      GameFlowController::OnPlayerDeath(victim->Score);
      // Saturating, so the stored count stays at its maximum instead of wrapping.
      Engine::PlayerPrefs::SetInt(PlayerPrefsKeys::GamesPlayed, Engine::Saturating::Add(Engine::PlayerPrefs::GetInt(PlayerPrefsKeys::GamesPlayed, 0), 1));
      Engine::PlayerPrefs::Save();
      GameFlowController::SetState(GameState::Dead);
      // Cleared before the snake is removed, so no later step follows the pointer to a snake on
      // its way out.
      Arena.Player = nullptr;
    }
    RemoveFromArena(static_cast<std::size_t>(i));
  }
}

void MatchDirector::ReleaseSnake(SnakeActor& snake) {
  snake.ReleaseSegments();
  if (snake.head) snake.head->ReleaseConsumedPellets();
}

void MatchDirector::RemoveFromArena(std::size_t index) {
  SnakeActor* snake = Arena.Snakes[index];
  Arena.Snakes.erase(Arena.Snakes.begin() + static_cast<std::ptrdiff_t>(index));
  // The other snakes' behaviours may be aimed at this one and must drop it before it is destroyed.
  for (SnakeActor* other : Arena.Snakes) other->Behaviours().Forget(*snake);
  GetScene().Destroy(&snake->GetGameObject());
  InvalidateLeaderboard();
}

bool MatchDirector::PreviewOnPage() const {
  return Arena.PreviewSnake && Arena.PreviewSnake->GetGameObject().ActiveInHierarchy();
}

void MatchDirector::DrawAntennas() {
  if (!antennaRenderer) return;
  // Read the state afresh: the death pass may have just ended the match.
  const GameState state = GameFlowController::State();
  antennaRenderer->BeginFrame();
  if ((state == GameState::Settings || state == GameState::Skins || state == GameState::Themes) && PreviewOnPage())
    antennaRenderer->DrawFor(Arena.PreviewSnake);
  for (SnakeActor* showcase : ShowcaseSnakes) {
    if (showcase && showcase->GetGameObject().ActiveInHierarchy()) antennaRenderer->DrawFor(showcase);
  }
  for (auto it = Arena.Snakes.rbegin(); it != Arena.Snakes.rend(); ++it) antennaRenderer->DrawFor(*it);
  antennaRenderer->EndFrame();
}

void MatchDirector::DrawBoostEffects() {
  // Created on first use rather than in the constructor, because the sprite and sorting layer are
  // set by the scene.
  if (!boostEffect) boostEffect = std::make_unique<Gameplay::BoostEffectRenderer>(GetScene(), boostGlowSprite, boostSortingLayer);
  boostEffect->BeginFrame();
  // Settings is the one page where the preview snake takes steering, and with it boost.
  if (GameFlowController::State() == GameState::Settings && PreviewOnPage()) boostEffect->DrawFor(Arena.PreviewSnake);
  for (auto it = Arena.Snakes.rbegin(); it != Arena.Snakes.rend(); ++it) boostEffect->DrawFor(*it);
  boostEffect->EndFrame();
}

// Comes after collisions, so a bot's urgent and cut-off marks from this frame are already in
// place.
void MatchDirector::ThinkOutput() {
  for (auto it = Arena.Snakes.rbegin(); it != Arena.Snakes.rend(); ++it) {
    if ((*it)->Brain) (*it)->Brain->Output();
  }
}

MatchDirector::PelletTrail* MatchDirector::NewTrail() {
  // The storage owns every trail for the director's lifetime; the other lists hold plain pointers.
  // Growing the vector moves the owners, not the trails, so those pointers stay valid.
  trailStorage.push_back(std::make_unique<PelletTrail>());
  PelletTrail* trail = trailStorage.back().get();
  // Room for the body of a long snake, so filling the trail again later copies without allocating.
  trail->points.reserve(1024);
  return trail;
}

void MatchDirector::QueueDeathTrail(const SnakeActor& snake) {
  PelletTrail* trail;
  if (spareTrails.empty()) {
    trail = NewTrail();
  } else {
    trail = spareTrails.back();
    spareTrails.pop_back();
  }
  // Trail objects are reused, so the number tells a new death's trail from an earlier one at the
  // same address.
  trail->Generation += 1;
  // Copied because the snake is about to be destroyed, and limited to BodyPathCount because the
  // path's storage may be longer.
  trail->points.assign(snake.BodyPath.begin(), snake.BodyPath.begin() + snake.BodyPathCount);
  trail->count = snake.BodyPathCount;
  trail->firstIndex = 0;
  trail->lastIndex = snake.BodyPathCount - 1;
  pendingDeathTrails.push_back(trail);
}

void MatchDirector::HarvestTrails() {
  for (PelletTrail* trail : pendingDeathTrails) Arena.Trails.push_back(trail);
  pendingDeathTrails.clear();
  for (int t = static_cast<int>(Arena.Trails.size()) - 1; t >= 0; --t) {
    PelletTrail* trail = Arena.Trails[static_cast<std::size_t>(t)];
    if (!trail->IsDead()) continue;
    // Erasing in place keeps the trails in order of age, which the newest-first numbering below
    // relies on.
    Arena.Trails.erase(Arena.Trails.begin() + t);
    spareTrails.push_back(trail);
  }
  // The live trails' ends, newest trail first: the order every snake considers them in.
  trailEnds.clear();
  trailEndGrid.Clear();
  for (auto it = Arena.Trails.rbegin(); it != Arena.Trails.rend(); ++it) {
    const PelletTrail& trail = **it;
    const TrailEnds ends{trail.points[static_cast<std::size_t>(trail.firstIndex)], trail.points[static_cast<std::size_t>(trail.lastIndex)]};
    const int k = static_cast<int>(trailEnds.size());
    trailEnds.push_back(ends);
    trailEndGrid.Add(k, ends.First);
    trailEndGrid.Add(k, ends.Last);
  }
  // Each snake once: a cooling behaviour cools by a frame per live trail, then the first trail
  // with an end in reach is the one it would start on.
  const float dt = Time::DeltaTime();
  harvestStarts.clear();
  for (auto it = Arena.Snakes.rbegin(); it != Arena.Snakes.rend(); ++it) {
    SnakeActor& snake = **it;
    Gameplay::AI::BotBehaviour* behaviour = snake.ActiveBehaviour;
    if (!behaviour) continue;
    std::size_t k = 0;
    // With a frame of 0.016 s, a cooldown of 0.04 runs out after three trails. Given five live
    // trails, k is then 3 and the snake may choose between the last two; given three, it waits for
    // the next frame. A behaviour that is already harvesting cools as well.
    for (; k < trailEnds.size() && behaviour->HarvestCooldown > 0.0f; ++k) behaviour->HarvestCooldown -= dt;
    if (k == trailEnds.size() || behaviour->IsHarvesting) continue;
    // A trail is in reach when its nearer end is: only trails with an end near the head can be,
    // and of those the first in order wins.
    const float radius = snake.Brain ? snake.Brain->HarvestRadiusSquared() : NoBrainHarvestRadiusSquared;
    const Vector2 head = snake.HeadPosition;
    std::size_t chosen = trailEnds.size();
    bool fromLast = false;
    // The reach is stored squared, hence the root. The extra 0.01 keeps rounding from dropping a
    // borderline trail; the exact test is inside.
    trailEndGrid.ForEachNear(head, std::sqrt(radius) + 0.01f, [&](int index) {
      const auto candidate = static_cast<std::size_t>(index);
      if (candidate < k || candidate >= chosen) return;
      const float d1 = Vector2::SqrDistance(head, trailEnds[candidate].First);
      const float d2 = Vector2::SqrDistance(head, trailEnds[candidate].Last);
      if ((d1 < d2 && d1 < radius) || (d1 >= d2 && d2 < radius)) {
        // Lowering `chosen` rules out higher indices, so the result does not depend on the order
        // in which the grid visits points.
        chosen = candidate;
        fromLast = d1 >= d2;
      }
    });
    if (chosen < trailEnds.size()) harvestStarts.push_back({chosen, &snake, fromLast});
  }
  // Harvests start trail by trail, newest first, and on one trail in the snakes' order: starting
  // one draws from the random generator, so the order is that of a walk over trails, then snakes.
  for (std::size_t i = 1; i < harvestStarts.size(); ++i) {
    // The strict comparison keeps entries with equal trails in the snakes' order. An unstable sort
    // could change that, and with it the random draws.
    for (std::size_t j = i; j > 0 && harvestStarts[j - 1].Trail > harvestStarts[j].Trail; --j) std::swap(harvestStarts[j - 1], harvestStarts[j]);
  }
  for (const HarvestStart& start : harvestStarts) {
    // Turns the newest-first number back into a list index: with five trails, 0 means Trails[4].
    // The list must not change between numbering and this point.
    PelletTrail& trail = *Arena.Trails[Arena.Trails.size() - 1 - start.Trail];
    start.Snake->SetBehaviour(&start.Snake->Behaviours().NewHarvest(trail, start.FromLast));
  }
}

void MatchDirector::Feed() {
  // Each call serves one of three batches, so a snake eats about every third frame.
  feedBatch = (feedBatch + 1) % 3;
  const int n = static_cast<int>(Arena.Snakes.size());
  // Ten snakes give bounds 0, 3, 6 and 10. The last bound is n itself, so the remainder is not
  // lost, and a lone snake falls in the third batch.
  feedBatchBounds = {0, n / 3, 2 * n / 3, n};
  Gameplay::PelletField* field = pelletField ? pelletField : Gameplay::PelletField::Instance;
  if (!field) return;
  pelletBuffer.clear();
  for (int i = feedBatchBounds[static_cast<std::size_t>(feedBatch)]; i < feedBatchBounds[static_cast<std::size_t>(feedBatch) + 1]; ++i) {
    SnakeActor& snake = *Arena.Snakes[static_cast<std::size_t>(i)];
    field->CollectPelletsNear(pelletBuffer, snake.HeadPosition);
    if (!pelletBuffer.empty() && snake.head) snake.head->ConsumePellets(pelletBuffer);
    pelletBuffer.clear();
  }
}

void MatchDirector::SetNamePlatesVisible(bool visible) {
  if (visible != namePlatesShown) {
    for (SnakeActor* snake : Arena.Snakes) ShowNamePlate(*snake, visible);
    namePlatesShown = visible;
  }
  // The player's own plate stays on even while the others are hidden.
  if (Arena.Player && Arena.Player->NamePlate && !Arena.Player->NamePlate->Enabled()) ShowNamePlate(*Arena.Player, true);
}

SnakeActor* MatchDirector::CloneSnake() const {
  return snakeTemplate ? snakeTemplate->Clone(GetScene(), &Arena) : nullptr;
}

void MatchDirector::AddSnake(SnakeActor* snake) {
  if (!snake) return;
  Arena.Snakes.push_back(snake);
  InvalidateLeaderboard();
}

int MatchDirector::BotCount() const {
  return static_cast<int>(std::count_if(Arena.Snakes.begin(), Arena.Snakes.end(), [](const SnakeActor* s) { return !s->IsPlayer; }));
}

// The spawn point is searched before the new snake joins the list, and Arena.Player is set before
// the bounds and motion are refreshed, since both read it. A continued match keeps the bots'
// names.
void MatchDirector::SpawnPlayer(const std::string& name, int startScore, bool continuing) {
  SnakeActor* snake = CloneSnake();
  if (!snake) return;
  const Vector2 spawn = FindFreeSpawnPoint();
  snake->HeadPosition = spawn;
  if (spawn != Vector2{0.0f, 0.0f}) {
    // Faces the point (0, 0): from (50, 50) the angle is -135 degrees, stored as 225.
    const float towardOrigin = std::atan2(-spawn.y, -spawn.x) * Mathf::Rad2Deg;
    snake->Heading = SnakeActor::PositiveModulo(towardOrigin, 360.0f);
    snake->TargetHeading = snake->Heading;
  }
  snake->SetDisplayName(name);
  snake->IsPlayer = true;
  if (!continuing) {
    AssignFreshBotNames(name);
    SetNamePlatesVisible(NamePlatesAllowed);
  }
  ShowNamePlate(*snake, true);
  snake->Score = startScore;
  snake->Initialize();
  // Restarts the glide from wherever the camera is now.
  cameraFollowBlend = 0.0f;
  if (Engine::Camera* camera = MainCamera()) cameraFollowStart = camera->Position();
  Arena.Player = snake;
  GameFlowController::OnPlayerScore(startScore);
  UpdateVisibleBounds();
  AddSnake(snake);
  ResetMotion();
}

void MatchDirector::SpawnPreviewSnake() {
  SnakeActor* snake = CloneSnake();
  if (!snake) return;
  snake->Score = 100;
  snake->Heading = snake->TargetHeading = 0.0f;
  snake->HeadPosition = PreviewStageCentre;
  // Marked as a player but kept out of Arena.Snakes, so it neither collides nor eats there.
  snake->IsPlayer = true;
  snake->IsPreview = true;
  snake->Initialize();
  snake->GetGameObject().SetActive(true);
  Arena.PreviewSnake = snake;
}

void MatchDirector::ResetMotion() {
  motionSeconds = motionTurnDegrees = motionBoostSeconds = 0.0f;
  motionInputs = 0;
  // Starts from the current target, so the spawn heading is not counted as an input.
  motionLastInput = Arena.Player ? Arena.Player->TargetHeading : 0.0f;
}

MatchDirector::Motion MatchDirector::ReadMotion() const {
  Motion m;
  m.Seconds = motionSeconds;
  // Before any time has passed the rates stay 0, avoiding a division by zero. Afterwards, 45
  // inputs in 30 seconds read as 90 a minute.
  if (motionSeconds > 0.0f) {
    m.TurnPerSecond = motionTurnDegrees / motionSeconds;
    m.BoostShare = motionBoostSeconds / motionSeconds;
    m.InputsPerMinute = static_cast<float>(motionInputs) * 60.0f / motionSeconds;
  }
  return m;
}

// Rejects points within 1.3 units of a snake's padded box. After 10000 failures it returns an
// unchecked point, so callers get a position even in a crowded arena.
Vector2 MatchDirector::FindFreeSpawnPoint() const {
  for (int attempt = 0; attempt < 10000; ++attempt) {
    const Vector2 p = Gameplay::ArenaBounds::RandomPoint(5.0f);
    const bool occupied = std::any_of(Arena.Snakes.begin(), Arena.Snakes.end(), [p](const SnakeActor* s) { return StrictlyInsidePadded(*s, p, 1.3f); });
    if (!occupied) return p;
  }
  return Gameplay::ArenaBounds::RandomPoint(5.0f);
}

// Wants a point at least 1 unit beyond the stored bounds, but does not look for snakes there.
// After 100 failures the point may be in view.
Vector2 MatchDirector::FindOffscreenSpawnPoint() const {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const Vector2 p = Gameplay::ArenaBounds::RandomPoint(5.0f);
    if (p.x < SnakeActor::ViewMinX - 1.0f || p.x > SnakeActor::ViewMaxX + 1.0f || p.y < SnakeActor::ViewMinY - 1.0f ||
        p.y > SnakeActor::ViewMaxY + 1.0f)
      return p;
  }
  return Gameplay::ArenaBounds::RandomPoint(5.0f);
}

}  // namespace Core
