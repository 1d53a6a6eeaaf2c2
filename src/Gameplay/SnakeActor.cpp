/*
 * Moves a snake and rebuilds its body each tick from the trail its head has left. Tick turns the
 * heading, charges for boosting, advances the head and records it in pathPoints; RenderBody then
 * resamples that trail into BodyPath, head first, and places segments, head and antenna from it.
 * These steps share the sample count, the bounds and the shrink flag, so their order matters.
 * DrawBody appends to segments, so ReleaseSegments has to empty that list before the next draw.
 */
#include "Gameplay/SnakeActor.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "Audio/GameAudio.h"
#include "Gameplay/ArenaBounds.h"
#include "Gameplay/AI/BehaviourPool.h"
#include "Gameplay/AI/BotBrain.h"
#include "Gameplay/PelletField.h"
#include "Gameplay/SnakeHead.h"
#include "Gameplay/SnakeSegment.h"
#include "Gameplay/SnakeSegmentPool.h"
#include "Services/PlayGamesService.h"
#include "Utilities/MathUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace Gameplay {
namespace {

using Engine::Color;
using Engine::Mathf;
using Engine::Vector2;
using Engine::Vector3;

struct Band {
  float width;
  float playerRate;
  float botRate;
};

constexpr Band LengthBands[] = {
    {200, 0.015f, 0.01f},     {400, 0.009f, 0.006f},    {1000, 0.005f, 0.003f},  {2000, 0.003f, 0.002f},
    {4000, 0.0015f, 0.001f},  {6000, 0.001f, 0.0005f},  {10000, 0.0004f, 0.0002f}, {20000, 0.0002f, 0.0001f},
};

struct ScaleBand {
  float width;
  float rate;
};

constexpr ScaleBand ScaleBands[] = {
    {500, 0.0004f}, {500, 0.0003f}, {500, 0.0002f}, {1000, 0.0001f}, {2000, 0.00007f}, {5000, 0.00005f}, {10000, 0.00003f},
};

constexpr float SampleSpacing = 0.15f;
constexpr float BoostSpeedFactor = 2.2f;
constexpr float BoostBrighten = 0.35f;
constexpr float TexturedSegmentShade = 0.9f;
constexpr Vector3 HiddenPosition{0.0f, 200.0f, 0.0f};

Color Brighten(Color c) {
  return {c.r + (1 - c.r) * BoostBrighten, c.g + (1 - c.g) * BoostBrighten, c.b + (1 - c.b) * BoostBrighten,
          c.a + (1 - c.a) * BoostBrighten};
}

// Colours with a brightness above 0.75 are first pulled 60 percent of the way to a dark grey:
// white becomes 0.61 per channel, written 9C9C9C.
std::string HexOf(Color c) {
  if (0.299f * c.r + 0.587f * c.g + 0.114f * c.b > 0.75f) c = Color::LerpUnclamped(c, {0.35f, 0.35f, 0.35f, 1}, 0.6f);
  auto byte = [](float v) { return Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f); };
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
  return text;
}

}  // namespace

SnakeActor::SnakeActor() : behaviours(std::make_unique<AI::BehaviourPool>(*this)) {
  BodyPath.resize(512);
  BodyPathCapacity = 512;
  segments.reserve(64);
  PatternColors.reserve(32);
  PatternShadeColors.reserve(32);
}

SnakeActor::~SnakeActor() = default;

// Spends the score band by band, each at its own rate. A player with 500 gets 2.5 + 200 * 0.015 +
// 300 * 0.009 = 8.2, a bot 6.3; zero or less gives the base 2.5.
float SnakeActor::LengthForScore(int score, bool player) {
  float length = 2.5f;
  float left = static_cast<float>(score);
  for (const Band& band : LengthBands) {
    if (left <= 0) break;
    length += std::min(left, band.width) * (player ? band.playerRate : band.botRate);
    left -= band.width;
  }
  return length;
}

// Works like LengthForScore: 1200 gives 1 + 0.2 + 0.15 + 200 * 0.0002 = 1.39. Past the 19,500
// points the bands cover, the scale stays at about 2.24.
float SnakeActor::ScaleForScore(int score) {
  float scale = 1.0f;
  float left = static_cast<float>(score);
  for (const ScaleBand& band : ScaleBands) {
    if (left <= 0) break;
    scale += std::min(left, band.width) * band.rate;
    left -= band.width;
  }
  return scale;
}

void SnakeActor::RecalculateSize() {
  Length = LengthForScore(Score, IsPlayer);
  Scale = ScaleForScore(Score);
}

void SnakeActor::Initialize() {
  RecalculateSize();
  Id = nextId++;
  if (head) head->owner = this;

  Utilities::ColorHsb hsb = Utilities::ColorHsb::FromColor({0.8f, 0.2f, 0.2f, 1.0f});
  hsb.h += Engine::Random::Value();
  ApplyColors(hsb);

  // A curled trail behind the head, so a fresh snake shows its whole length at once.
  static thread_local std::vector<Vector2> curl;
  curl.clear();
  Vector2 direction = -ForwardVector();
  Vector2 point = HeadPosition;
  for (float k = -Length; k <= 0.0f; k += 0.333333f) {
    direction = RotateVector(direction, Engine::Random::Range(12.0f, 35.0f));
    point += direction * (1.0f / 3.0f);
    curl.push_back(point);
  }
  // Appended from the far end, because RebuildBodyPath starts at the newest point and that has to
  // be the one nearest the head.
  for (auto it = curl.rbegin(); it != curl.rend(); ++it) pathPoints.Append(*it);

  antennaRope.Reset();
  RenderBody();
}

void SnakeActor::Tick() {
  const float dt = Engine::Time::DeltaTime();

  // SteerTowards gives targets in -180 to 180 while Heading is kept in 0 to 360, so -90 and 270
  // pass this test; their difference is 0 and nothing turns.
  if (Heading != TargetHeading) {
    const float delta = Mathf::DeltaAngle(Heading, TargetHeading);
    if (IsPreview) {
      // Previews turn at the rate their page sets.
    } else if (IsPlayer) {
      TurnRate = 500.0f;
    } else {
      TurnRate = TurnRateScale * 300.0f;
    }
    const float step = TurnRate * dt * turnMultiplier;
    // The turn is cut at the remaining difference, so it cannot overshoot. From 350 to 10 the
    // signed difference is +20; a step of 10 gives 360, which the modulo below turns into 0.
    Heading += std::copysign(std::min(std::fabs(delta), step), delta);
    Heading = Utilities::MathUtility::PositiveModulo(Heading, 360.0f);
  }

  if (IsBoosting) {
    if (Score <= 0 && !IsPreview) {
      IsBoosting = false;
    } else if (!IsPreview) {
      boostDropTimer -= dt;
      if (boostDropTimer < 0) {
        boostDropTimer = 0.2f;
        PelletField::DropBoostPellet(*this, lastTailPosition);
      }
      boostTimer -= dt;
      if (boostTimer < 0) {
        shrinkPending = true;
        boostTimer = 0.15f;
        // Integer division makes the price rise with the score: 1 point below 1000, 3 points at
        // 2500. Boosting has already ended above when the score is 0, and the price is at most the
        // score, so this cannot go negative.
        Score -= 1 + Score / 1000;
        RecalculateSize();
      }
    }
  }

  const float distance = dt * cruiseSpeed * (IsBoosting ? BoostSpeedFactor : 1.0f);
  HeadPosition += ForwardVector() * distance;

  // A point is added while the heading changes; on a straight run the last point moves along with
  // the head, so one segment stands for many frames without altering the trail's shape.
  if (Heading != lastHeading) {
    pathPoints.Append(HeadPosition);
  } else {
    pathPoints.ReplaceLast(HeadPosition);
  }
  lastHeading = Heading;

  if (!Gameplay::ArenaBounds::Contains(HeadPosition, 0.0f)) IsDead = true;

  RenderBody();
}

void SnakeActor::TryBoost() {
  if (!IsPreview && Score <= 0) return;
  // A running timer is left alone, so repeated taps cannot put off the next payment; a spent one
  // allows 0.125 seconds before the first.
  if (boostTimer <= 0) boostTimer = 0.125f;
  IsBoosting = true;
}

void SnakeActor::SteerTowards(Vector2 target, float turnMulti) {
  turnMultiplier = turnMulti;
  if (target == HeadPosition) return;
  TargetHeading = std::atan2(target.y - HeadPosition.y, target.x - HeadPosition.x) * Mathf::Rad2Deg;
}

Vector2 SnakeActor::ForwardVector() const {
  const float r = Heading * Mathf::Deg2Rad;
  return {std::cos(r), std::sin(r)};
}

Vector2 SnakeActor::RotateVector(Vector2 v, float degrees) {
  const float r = degrees * Mathf::Deg2Rad;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float SnakeActor::PositiveModulo(float a, float b) { return Utilities::MathUtility::PositiveModulo(a, b); }

// Everything that holds a world position has to move by the same offset, including all three
// boxes, or culling and drawing would disagree with the body.
void SnakeActor::Translate(float x, float y) {
  const Vector2 offset{x, y};
  HeadPosition += offset;
  pathPoints.Shift(offset);
  antennaRope.Shift(offset);
  // This frame's body, boxes and drawing move along, so a snake wrapped around its stage after its
  // tick is drawn where it now is rather than at its old place for one frame.
  for (int i = 0; i < BodyPathCount; ++i) BodyPath[static_cast<std::size_t>(i)] += offset;
  BoundsMinX += x;
  BoundsMaxX += x;
  BoundsMinY += y;
  BoundsMaxY += y;
  PaddedMinX += x;
  PaddedMaxX += x;
  PaddedMinY += y;
  PaddedMaxY += y;
  NearMinX += x;
  NearMaxX += x;
  NearMinY += y;
  NearMaxY += y;
  for (SnakeSegment* segment : segments) segment->PendingPosition += offset;
  // While hidden, the plate and head stand at HiddenPosition and must stay there.
  if (wasOnScreen) {
    if (NamePlate) NamePlate->GetTransform().SetPosition(NamePlate->GetTransform().Position() + Vector3{x, y, 0.0f});
    if (head) head->GetTransform().SetPosition(head->GetTransform().Position() + Vector3{x, y, 0.0f});
  }
}

void SnakeActor::RegisterKill() {
  Kills += 1;
  if (IsPlayer) Audio::GameAudio::Play(Audio::Sfx::Kill);
  if (IsPlayer) Services::PlayGamesService::OnPlayerKill();
}

void SnakeActor::SetBehaviour(AI::BotBehaviour* newAI) {
  if (ActiveBehaviour) ActiveBehaviour->OnExit();
  ActiveBehaviour = newAI;
}

void SnakeActor::SetDisplayName(std::string name) {
  DisplayName = std::move(name);
  if (NamePlate) NamePlate->SetText(DisplayName);
}

void SnakeActor::ApplyColors(Utilities::ColorHsb hsb) {
  BaseColor = hsb.ToColor();
  if (NamePlate) NamePlate->Tint = BaseColor;
  LeaderboardColorHex = HexOf(BaseColor);
  hsb.s += 0.2f;
  AccentColor = hsb.ToColor();
}

void SnakeActor::SetBaseColor(Color color) { ApplyColors(Utilities::ColorHsb::FromColor(color)); }

void SnakeActor::AddPatternColor(Color color) {
  PatternColors.push_back(color);
  Utilities::ColorHsb shade = Utilities::ColorHsb::FromColor(color);
  shade.s -= 0.2f;
  PatternShadeColors.push_back(shade.ToColor());
}

// Sets the length directly, so the next RecalculateSize replaces it. The shrink flag lets the body
// lose samples; without it RebuildBodyPath would hold on to the old count.
void SnakeActor::SetShowcaseLength(float length) {
  if (std::fabs(length - Length) <= 0.001f) return;
  Length = length;
  shrinkPending = true;
}

// BodyPath is a buffer that doubles when full, 512 to 1024, and is not cut back; entries from
// BodyPathCount on are stale and must not be read.
void SnakeActor::EmitSample(Vector2 point) {
  if (BodyPathCount >= BodyPathCapacity) {
    BodyPathCapacity = std::max(16, BodyPathCapacity * 2);
    BodyPath.resize(static_cast<std::size_t>(BodyPathCapacity));
  }
  BodyPath[static_cast<std::size_t>(BodyPathCount++)] = point;
  BoundsMinX = std::min(BoundsMinX, point.x);
  BoundsMinY = std::min(BoundsMinY, point.y);
  BoundsMaxX = std::max(BoundsMaxX, point.x);
  BoundsMaxY = std::max(BoundsMaxY, point.y);
}

// Walks the trail from the head backwards and sets a sample every 0.15 * Scale units until Length
// is used up. The bounds begin inverted so that the first sample sets both ends; with no sample
// they stay inverted and overlap no view.
void SnakeActor::RebuildBodyPath() {
  BodyPathCount = 0;
  BoundsMinX = BoundsMinY = std::numeric_limits<float>::max();
  BoundsMaxX = BoundsMaxY = -std::numeric_limits<float>::max();
  float remaining = Length;
  float gap = 0.0f;
  // Counts the points older than the segment being walked. What is left at the end lies beyond the
  // tail and is trimmed, which keeps the trail from growing without limit.
  int unvisited = pathPoints.Count - 1;
  const float spacing = SampleSpacing * Scale;

  bool stop = false;
  for (Utilities::PathPointNode* newer = pathPoints.Newest; newer && newer->prev && !stop; newer = newer->prev) {
    const Utilities::PathPointNode* older = newer->prev;
    unvisited -= 1;
    const float length = newer->Length;
    if (length <= 0.0f) continue;
    const Vector2 segment = newer->Point - older->Point;
    float f = length;
    while (f > 0.0f) {
      if (gap <= f) {
        // f is the distance left to the older point, gap the distance to the next sample. On a
        // segment of length 1 at scale 1, samples fall at 1, 0.85 and so on down to 0.1; that last
        // 0.1 comes off the gap, so the next segment starts with 0.05 to go.
        EmitSample(older->Point + segment * ((f - gap) / length));
        f -= gap;
        remaining -= gap;
        if (remaining <= 0.0f && (shrinkPending || BodyPathCount >= previousPathCount)) {
          stop = true;
          break;
        }
        gap = spacing;
      } else {
        remaining -= f;
        gap -= f;
        // Without a pending shrink the body keeps last frame's sample count and extends past its length.
        if (remaining <= 0.0f && (shrinkPending || BodyPathCount >= previousPathCount)) stop = true;
        break;
      }
    }
  }
  if (unvisited > 0) pathPoints.TrimOldest(unvisited);

  PaddedMinX = BoundsMinX - 4.0f;
  PaddedMinY = BoundsMinY - 4.0f;
  PaddedMaxX = BoundsMaxX + 4.0f;
  PaddedMaxY = BoundsMaxY + 4.0f;
  NearMinX = BoundsMinX - 1.5f;
  NearMinY = BoundsMinY - 1.5f;
  NearMaxX = BoundsMaxX + 1.5f;
  NearMaxY = BoundsMaxY + 1.5f;
}

void SnakeActor::RenderBody() {
  RebuildBodyPath();
  // Cleared, like the previous count is updated, after the rebuild, because the rebuild reads
  // both.
  shrinkPending = false;
  if (BodyPathCount != previousPathCount) {
    if (BodyPathCount > previousPathCount) tailGrowth = 1.0f;
    previousPathCount = BodyPathCount;
  }
  // A newly gained tail sample starts on top of the one before it and slides out to its own place;
  // at a cruiseSpeed of 2 that takes 1 / (2 * 2) = 0.25 seconds.
  if (tailGrowth > 0.0f && BodyPathCount >= 2) {
    Vector2& tail = BodyPath[static_cast<std::size_t>(BodyPathCount - 1)];
    const Vector2 before = BodyPath[static_cast<std::size_t>(BodyPathCount - 2)];
    tail = Vector2::Lerp(tail, before, Mathf::Clamp01(tailGrowth));
    tailGrowth = std::max(0.0f, tailGrowth - Engine::Time::DeltaTime() * cruiseSpeed * 2.0f);
  }
  DrawBody();
  PlaceHead();
  StepAntenna();
}

// Plain skins alternate accent and base, textured ones get near-white greys so the sprite keeps
// its own colours, and patterns repeat by index, shaded on even ones. It also stores
// LastPatternColor for DropBoostPellet, so segments must be coloured from head to tail.
Color SnakeActor::SegmentColor(int index) {
  const bool even = index % 2 == 0;
  if (PatternColors.empty()) {
    const Color plain = even ? AccentColor : BaseColor;
    return IsBoosting ? Brighten(plain) : plain;
  }
  if (BodySprite) {
    LastPatternColor = BaseColor;
    float grey = even ? TexturedSegmentShade : 1.0f;
    if (IsBoosting) grey = std::min(1.0f, grey + 0.1f);
    return {grey, grey, grey, 1.0f};
  }
  const std::size_t slot = static_cast<std::size_t>(index) % PatternColors.size();
  const Color pattern = even && slot < PatternShadeColors.size() ? PatternShadeColors[slot] : PatternColors[slot];
  LastPatternColor = pattern;
  return IsBoosting ? Brighten(pattern) : pattern;
}

void SnakeActor::DrawBody() {
  if (!segmentPool) return;
  const bool overlapsView = BoundsMaxX >= ViewMinX && BoundsMinX <= ViewMaxX && BoundsMaxY >= ViewMinY && BoundsMinY <= ViewMaxY;
  if (!IsPlayer && !overlapsView) return;
  const float segmentScale = 0.5f * Scale;
  for (int i = 0; i < BodyPathCount; ++i) {
    const Vector2 sample = BodyPath[static_cast<std::size_t>(i)];
    if (sample.x < ViewMinX || sample.x > ViewMaxX || sample.y < ViewMinY || sample.y > ViewMaxY) continue;
    SnakeSegment* segment = segmentPool->Acquire();
    segment->OwnerId = Id;
    PrepareSegment(*segment, i);
    segment->bodyRenderer->Tint = SegmentColor(i);
    segment->GetTransform().SetLocalScale({segmentScale, segmentScale, segmentScale});
    // The position is left pending and not written to the transform here, so a Translate after the
    // tick can still move it.
    segment->HasPendingPosition = true;
    segment->PendingPosition = sample;
    segments.push_back(segment);
  }
}

// A pooled segment may come with the sprite and rotation of another snake, so a plain skin has to
// reset both.
void SnakeActor::PrepareSegment(SnakeSegment& segment, int index) {
  Engine::SpriteRenderer& body = *segment.bodyRenderer;
  Engine::Transform& transform = segment.GetTransform();
  if (!BodySprite) {
    if (body.SpriteSource != segmentPool->PlainSprite()) body.SpriteSource = segmentPool->PlainSprite();
    transform.SetLocalRotation(0.0f);
    return;
  }
  body.SpriteSource = BodySprite;
  const Vector2 direction = index == 0 ? ForwardVector()
                                       : BodyPath[static_cast<std::size_t>(index - 1)] - BodyPath[static_cast<std::size_t>(index)];
  // A tail that has just begun to slide out coincides with the sample before it and gives no
  // direction; its rotation is then left as it is.
  if (direction.SqrMagnitude() > 0.000001f) transform.SetLocalRotation(std::atan2(direction.y, direction.x) * Mathf::Rad2Deg);
}

void SnakeActor::PlaceHead() {
  const Vector2 at = BodyPathCount > 0 ? BodyPath[0] : HeadPosition;
  // The plate hangs 0.8 * Scale below the head, so a head slightly above the view still counts: at
  // scale 1 up to 0.5 above, which puts the plate 0.3 inside the edge.
  const bool visible = IsPlayer || (HeadPosition.x > ViewMinX && HeadPosition.x < ViewMaxX && HeadPosition.y > ViewMinY &&
                                    HeadPosition.y < ViewMaxY + 0.3f + 0.2f * Scale);
  if (visible) {
    if (NamePlate) NamePlate->GetTransform().SetPosition({HeadPosition.x, HeadPosition.y - 0.8f * Scale, 0.0f});
    if (head) {
      Engine::Transform& headTransform = head->GetTransform();
      headTransform.SetPosition({at.x, at.y, 0.0f});
      headTransform.SetLocalScale({0.5f * Scale, 0.5f * Scale, 0.5f * Scale});
    }
    Heading = PositiveModulo(Heading, 360.0f);
    if (eyes) eyes->GetTransform().SetLocalRotation(Heading);
    if (head) head->UpdatePupils(Heading, TargetHeading);
    wasOnScreen = true;
  } else if (wasOnScreen) {
    if (NamePlate) NamePlate->GetTransform().SetPosition(HiddenPosition);
    if (head) head->GetTransform().SetPosition(HiddenPosition);
    wasOnScreen = false;
  }
}

void SnakeActor::StepAntenna() {
  constexpr float Margin = 2.0f;
  // The margin keeps the rope moving just outside the view, so it is already in motion when the
  // snake enters.
  if (!IsPlayer && !(HeadPosition.x > ViewMinX - Margin && HeadPosition.x < ViewMaxX + Margin && HeadPosition.y > ViewMinY - Margin &&
                     HeadPosition.y < ViewMaxY + Margin)) {
    AntennaVisible = false;
    return;
  }
  AntennaVisible = true;
  if (AntennaIndex <= 0 && !FlagSprite) return;
  // The stalk starts just behind the head; a body of a single sample roots it at the head.
  const Vector2 root = BodyPathCount > 1 ? BodyPath[1] : HeadPosition;
  antennaRope.Step(root, Heading, Scale * (FlagSprite ? 0.052f : 0.06f), IsBoosting, Engine::Time::DeltaTime());
}

// Records the tail before the list is emptied, since Tick drops boost food there. The tail is the
// last segment drawn, so while none is drawn the older position stands.
void SnakeActor::ReleaseSegments() {
  if (segments.empty()) return;
  const Vector3 tail = segments.back()->GetTransform().Position();
  lastTailPosition = {tail.x, tail.y};
  for (SnakeSegment* segment : segments) {
    segment->HasPendingPosition = true;
    segment->PendingPosition = {SnakeSegmentPool::ParkPosition.x, SnakeSegmentPool::ParkPosition.y};
  }
  segments.clear();
}

}  // namespace Gameplay
