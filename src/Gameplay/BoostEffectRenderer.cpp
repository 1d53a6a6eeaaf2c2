/*
 * Draws the glows and sparks of boosting snakes through two sprite pools. `BeginFrame` clears the
 * list of boosting ids and opens both pools; `DrawFor` places the glows at once but only adds
 * sparks to a shared list, keeping the unspent fraction of a spark per snake id. `EndFrame` then
 * moves, ages and draws the sparks of all snakes together, so they can outlive the boost that made
 * them, and drops the fractions of snakes that stopped. Calling it before the last `DrawFor` could
 * discard a fraction still in use.
 */
#include "Gameplay/BoostEffectRenderer.h"

#include <algorithm>
#include <cmath>

#include "Gameplay/SnakeActor.h"
#include "Gameplay/SnakeSegment.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace Gameplay {
namespace {

using Engine::Color;
using Engine::Mathf;
using Engine::Vector2;

constexpr int SparkPoolSize = BoostEffectRenderer::MaxSparks;
// Room for every snake of a full arena before the bookkeeping has to grow.
constexpr std::size_t ExpectedBoosters = 128;

constexpr float GlowScale = 0.5f;
constexpr float BodyTintLift = 0.45f;
constexpr float HaloPulseSpeed = 16.0f;
constexpr float HaloPulseWave = 0.45f;
constexpr float HaloWidth = 2.3f;
constexpr float HaloNarrowing = 0.5999999f;
constexpr float HaloAlpha = 0.55f;
constexpr float HaloFade = 0.3f;
constexpr float HeadGlowWidth = 2.9f;
constexpr float HeadFlicker = 0.25f;
constexpr float HeadFlickerSpeed = 22.0f;
constexpr float HeadTintLift = 0.4f;
constexpr float HeadAlpha = 0.6f;
constexpr float SparkSpread = 0.4f;
constexpr float SparkDrift = 1.2f;
constexpr float WhiteSparkChance = 0.35f;
constexpr Color WarmSpark{1.0f, 0.85f, 0.3f, 1.0f};
constexpr float SparkDamping = 4.0f;
constexpr float SparkShrink = 0.8f;

Color TowardWhite(Color c, float share) { return Color::LerpUnclamped(c, Color::White(), share); }

// The lambda keeps `name` as a bare pointer, so the text must live as long as the pool can make
// copies; the constructor passes string literals.
Utilities::SpriteRendererPool::Template GlowTemplate(const char* name, const Engine::Sprite* sprite, int layer, int order) {
  return [name, sprite, layer, order](Engine::Scene& scene) {
    Engine::GameObject* object = scene.CreateObject(name);
    object->GetTransform().SetPosition(Utilities::SpriteRendererPool::HiddenPosition);
    auto* renderer = object->AddComponent<Engine::SpriteRenderer>(sprite, Color::White(), order);
    renderer->SortingLayer = layer;
    return renderer;
  };
}

void Place(Engine::SpriteRenderer& sprite, Vector2 at, float size, Color tint) {
  Engine::Transform& transform = sprite.GetTransform();
  transform.SetPosition({at.x, at.y, 0.0f});
  transform.SetLocalScale({size, size, size});
  sprite.Tint = tint;
}

Vector2 SegmentPosition(const SnakeActor& snake, int index) {
  return snake.Segments()[static_cast<std::size_t>(index)]->GetTransform().Position().XY();
}

}  // namespace

BoostEffectRenderer::BoostEffectRenderer(Engine::Scene& scene, const Engine::Sprite* glow, int sortingLayer)
    : glowPool(scene, GlowTemplate("BoostFxTemplate", glow, sortingLayer, GlowSortingOrder), GlowPoolSize, GlowPoolSize),
      sparkPool(scene, GlowTemplate("BoostSparkTemplate", glow, sortingLayer, SparkSortingOrder), SparkPoolSize,
                SparkPoolSize) {
  sparks.reserve(MaxSparks);
  emitCarry.reserve(ExpectedBoosters);
  boostingThisFrame.reserve(ExpectedBoosters);
}

int BoostEffectRenderer::CarryIndex(int snakeId) const {
  auto it = std::find_if(emitCarry.begin(), emitCarry.end(), [snakeId](const Carry& c) { return c.SnakeId == snakeId; });
  return it == emitCarry.end() ? -1 : static_cast<int>(it - emitCarry.begin());
}

float BoostEffectRenderer::EmitCarry(int snakeId) const {
  const int index = CarryIndex(snakeId);
  return index < 0 ? 0.0f : emitCarry[static_cast<std::size_t>(index)].Owed;
}

bool BoostEffectRenderer::BoostedThisFrame(int snakeId) const {
  return std::find(boostingThisFrame.begin(), boostingThisFrame.end(), snakeId) != boostingThisFrame.end();
}

void BoostEffectRenderer::BeginFrame() {
  boostingThisFrame.clear();
  glowPool.BeginFrame();
  sparkPool.BeginFrame();
}

void BoostEffectRenderer::DrawFor(const SnakeActor* snake) {
  if (!snake || !snake->IsBoosting) return;
  const int n = static_cast<int>(snake->Segments().size());
  if (n < 2) return;
  const float time = Engine::Time::GameTime();
  const float s = snake->Scale * GlowScale;
  const Color tint = TowardWhite(snake->BaseColor, BodyTintLift);
  // Each id is listed once even if a snake is drawn twice, because `EndFrame` compares this list's
  // size with that of `emitCarry`.
  if (!BoostedThisFrame(snake->Id)) boostingThisFrame.push_back(snake->Id);

  // Halo on every second drawn segment: widest and strongest at the head, fading towards the tail.
  for (int i = 0; i < n; i += 2) {
    // The pulse runs between 0.3 and 1, and the term in i delays it along the body, so the wave
    // travels from head to tail.
    const float pulse = std::sin(HaloPulseSpeed * time - HaloPulseWave * static_cast<float>(i)) * 0.35f + 0.65f;
    // n is at least 2 here, so the divisor is never zero.
    const float f = Mathf::Clamp01(static_cast<float>(i) / static_cast<float>(n - 1));
    // The width factor falls from 2.3 at the head to about 1.7 at the tail, and the pulse narrows
    // it by at most about 6 percent.
    const float size = s * (HaloWidth - HaloNarrowing * f) * (0.92f + 0.08f * pulse);
    Place(*glowPool.Acquire(), SegmentPosition(*snake, i), size, {tint.r, tint.g, tint.b, pulse * (HaloAlpha - HaloFade * f)});
  }

  const Color headTint = TowardWhite(tint, HeadTintLift);
  Place(*glowPool.Acquire(), snake->HeadPosition, s * (HeadGlowWidth + HeadFlicker * std::sin(HeadFlickerSpeed * time)),
        {headTint.r, headTint.g, headTint.b, HeadAlpha});

  // Sparks leave the last drawn segment, along the body's direction there.
  const Vector2 tail = SegmentPosition(*snake, n - 1);
  // Measures across two links where it can: with n = 10 it goes from segment 7 to segment 9, with
  // n = 2 or 3 from segment 0 to the last.
  Vector2 direction = tail - SegmentPosition(*snake, n <= 3 ? 0 : n - 3);
  const float lengthSquared = direction.SqrMagnitude();
  // Segments lying on the same spot give no direction, so sparks then leave opposite to the
  // heading instead of dividing by zero.
  direction = lengthSquared <= 1e-6f ? -snake->ForwardVector() : direction / std::sqrt(lengthSquared);

  const int owed = CarryIndex(snake->Id);
  // At 60 frames a second this adds about 0.92 a frame: the first frame emits nothing, the second
  // reaches 1.83, emits one spark and keeps 0.83.
  float carry = (owed < 0 ? 0.0f : emitCarry[static_cast<std::size_t>(owed)].Owed) + Engine::Time::DeltaTime() * SparksPerSecond;
  EmitSparks(tail, direction, s, std::sqrt(snake->Scale), tint, carry);
  if (owed < 0) {
    emitCarry.push_back({snake->Id, carry});
  } else {
    emitCarry[static_cast<std::size_t>(owed)].Owed = carry;
  }
}

void BoostEffectRenderer::EmitSparks(Vector2 from, Vector2 direction, float halfScale, float push, Color tint, float& carry) {
  const Vector2 side{-direction.y, direction.x};
  // When the list is full the owed sparks wait in the carry until room frees up.
  while (carry >= 1.0f && static_cast<int>(sparks.size()) < MaxSparks) {
    carry -= 1.0f;
    Spark spark;
    const float offset = Engine::Random::Range(-SparkSpread, SparkSpread);
    const float speed = Engine::Random::Range(2.5f, 5.0f);
    const float drift = Engine::Random::Range(-SparkDrift, SparkDrift);
    spark.Position = from + side * halfScale * offset;
    spark.Velocity = direction * speed * push + side * drift;
    spark.Life = Engine::Random::Range(0.25f, 0.5f);
    spark.Size = halfScale * Engine::Random::Range(0.45f, 0.85f);
    if (Engine::Random::Value() < WhiteSparkChance) {
      spark.Color = Color::White();
    } else {
      // With a random value in 0..1 the share stays at or below 0.5, so a spark goes at most
      // halfway from the tint to the warm colour.
      spark.Color = Color::LerpUnclamped(tint, WarmSpark, Mathf::Clamp01(Engine::Random::Value() * 0.5f));
    }
    sparks.push_back(spark);
  }
}

void BoostEffectRenderer::EndFrame() {
  const float dt = Engine::Time::DeltaTime();
  const float damping = std::exp(-SparkDamping * dt);
  // Walking backwards keeps the indices still to visit valid when an entry is erased.
  for (int i = static_cast<int>(sparks.size()) - 1; i >= 0; --i) {
    Spark& spark = sparks[static_cast<std::size_t>(i)];
    spark.Age += dt;
    if (spark.Age >= spark.Life) {
      sparks.erase(sparks.begin() + i);
      continue;
    }
    spark.Position += spark.Velocity * dt;
    spark.Velocity *= damping;
    const float a = spark.Age / spark.Life;
    // Halfway through its life a spark has 60 percent of its size and 75 percent opacity; near the
    // end, about a fifth of its size and almost no opacity.
    Place(*sparkPool.Acquire(), spark.Position, spark.Size * (1.0f - SparkShrink * a),
          {spark.Color.r, spark.Color.g, spark.Color.b, 1.0f - a * a});
  }

  // A snake that stopped boosting loses the fraction of a spark it was owed.
  if (emitCarry.size() > boostingThisFrame.size()) {
    // Each snake in `boostingThisFrame` has an entry in `emitCarry` by now, so equal sizes mean
    // there is nothing stale to remove.
    std::erase_if(emitCarry, [this](const Carry& c) { return !BoostedThisFrame(c.SnakeId); });
  }

  glowPool.EndFrame();
  sparkPool.EndFrame();
}

}  // namespace Gameplay
