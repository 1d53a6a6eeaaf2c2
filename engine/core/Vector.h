/*
 * Plain float vector values whose arithmetic works component by component and which start at zero.
 * Vector2 carries the length and distance helpers; a Vector3 is made from one with z = 0 and drops
 * its z on the way back.
 */
#pragma once

#include <cmath>

namespace Engine {

// A 2D vector of world or screen units.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float k) const { return {x * k, y * k}; }
  // The divisor is not checked: a k of 0 gives infinities, or NaN for a component that is 0 too.
  constexpr Vector2 operator/(float k) const { return {x / k, y / k}; }
  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float k) { x *= k; y *= k; return *this; }
  // Compares the floats exactly, so results that differ only by rounding are unequal, and a vector
  // holding NaN does not equal itself.
  constexpr bool operator==(const Vector2&) const = default;

  constexpr float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  // Saves the square root, so compare it with a squared radius: (0, 0) to (3, 4) gives 25, where
  // Distance gives 5.
  static constexpr float SqrDistance(Vector2 a, Vector2 b) { return (a - b).SqrMagnitude(); }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  // t is not clamped: between 0 and 10, a t of 1.5 gives 15, beyond b.
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

constexpr Vector2 operator*(float k, Vector2 v) { return v * k; }

// A 3D vector; the arena lives in the z = 0 plane and z is only depth.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float xValue, float yValue, float zValue = 0.0f) : x(xValue), y(yValue), z(zValue) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit like the engine it imitates

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float k) const { return {x * k, y * k, z * k}; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector2 XY() const { return {x, y}; }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};

}  // namespace Engine
