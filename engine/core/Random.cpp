/*
 * Draws every number from one shared state that `Next` advances, so the same seed and the same
 * order of calls give the same results. An extra draw anywhere shifts all later ones.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace Engine {
namespace {

// xoroshiro128+ seeded through splitmix64: small, fast and identical on every platform.
Random::State state{0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull};

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::InitState(std::uint64_t seed) {
  // `SplitMix` advances `seed` itself, so the two words differ and cannot both be zero, a state
  // `Next` would never leave.
  state.s0 = SplitMix(seed);
  state.s1 = SplitMix(seed);
}

Random::State Random::GetState() { return state; }
void Random::SetState(State s) { state = s; }

std::uint64_t Random::Next() {
  const std::uint64_t s0 = state.s0;
  std::uint64_t s1 = state.s1;
  const std::uint64_t result = s0 + s1;
  s1 ^= s0;
  state.s0 = RotateLeft(s0, 24) ^ s1 ^ (s1 << 16);
  state.s1 = RotateLeft(s1, 37);
  return result;
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
  const auto bits = static_cast<std::uint32_t>(Next() >> 40);
  return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  // An empty range returns without drawing, so the sequence does not advance.
  if (max <= min) return min;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  const auto bits = Next() >> 32;
  // Scales 32 random bits to the span without a division: for Range(10, 16), bits of 2^31 give 3
  // and the result 13.
  return static_cast<int>(min + static_cast<std::int64_t>((bits * span) >> 32));
}

Vector2 Random::InsideUnitCircle() {
  const float angle = Range(0.0f, 6.2831853f);
  // The square root spreads points evenly over the area; a plain radius would crowd them at the
  // centre.
  const float radius = std::sqrt(Value());
  return {std::cos(angle) * radius, std::sin(angle) * radius};
}

}  // namespace Engine
