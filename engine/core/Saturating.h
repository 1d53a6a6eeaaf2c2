#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace Engine {

// Integer arithmetic that stops at the type's limits instead of wrapping: for counters and sums of
// stored, remote or command-line numbers, where a hostile or worn-out value must never turn a huge
// count negative.
struct Saturating {
  template <std::integral T>
  static constexpr T Add(T a, T b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
  }

  template <std::integral T>
  static constexpr T Subtract(T a, T b) {
    T difference{};
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  }

  // A real number as the nearest integer of `T` within its range; NaN becomes 0.
  template <std::integral T, std::floating_point F>
  static T Cast(F value) {
    if (std::isnan(value)) return 0;
    // The limits as reals: the lowest is a power of two and exact; the highest may round up to
    // the next power of two, which is why the comparison below is >= and not >.
    constexpr F lowest = static_cast<F>(std::numeric_limits<T>::min());
    constexpr F beyondHighest = static_cast<F>(std::numeric_limits<T>::max());
    if (value <= lowest) return std::numeric_limits<T>::min();
    if (value >= beyondHighest) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
  }
};

}  // namespace Engine
